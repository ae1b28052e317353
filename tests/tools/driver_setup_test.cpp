// driver-setup run as a person runs it: from the package folder, on a
// machine with the printer plugged in.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <sys/wait.h>

#include "platform/spooler/sim/spooler_admin.h"
#include "platform/win/registry/registry.h"
#include "platform/win/sim/testing.h"

namespace {

// The program's output; its exit status in status.
std::string RunProgram(const std::string& root, const std::string& program, const std::string& arguments, int& status) {
  const std::string command = "D47_MACHINE_ROOT='" + root + "' '" + program + "' " + arguments + " 2>&1";
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return output;
  char buffer[4096];
  for (size_t read; (read = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, read);
  status = pclose(pipe);
  return output;
}

TEST(DriverSetup, InstallsAndRemovesBothPrintersAsTheReadmeShows) {
  ScopedMachineRoot root;
  const std::string machine = root.path().string();
  const std::string bin = D47_BUILD_BIN_DIR;
  const std::string front = bin + "/../package/driver-setup";
  int status = -1;
  RunProgram(machine, bin + "/sim-printer", "plug D471 004D 0001 P1", status);
  ASSERT_EQ(status, 0);
  std::string out = RunProgram(machine, front, "install local", status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("status: Installing the scan driver"), std::string::npos) << out;
  EXPECT_NE(out.find("pnputil_x64.exe -i -a"), std::string::npos) << out;
  out = RunProgram(machine, front, "install net 192.168.1.20", status);
  EXPECT_EQ(status, 0) << out;
  out = RunProgram(machine, front, "show", status);
  EXPECT_NE(out.find("printer: D4710LW | driver D4710LW | port USB001"), std::string::npos) << out;
  EXPECT_NE(out.find("printer: D4710LW_NET | driver D4710LW_NET | port 192.168.1.20"), std::string::npos) << out;
  out = RunProgram(machine, front, "uninstall local", status);
  EXPECT_EQ(status, 0) << out;
  out = RunProgram(machine, front, "uninstall net", status);
  EXPECT_EQ(status, 0) << out;
  out = RunProgram(machine, front, "show", status);
  EXPECT_EQ(out.find("printer:"), std::string::npos) << out;
  EXPECT_EQ(out.find("driver:"), std::string::npos) << out;
  EXPECT_NE(out.find("HQ HQ-5160dn SCAN"), std::string::npos) << out;  // the scan driver stays
  RunProgram(machine, front, "install net 'a\"b'", status);
  EXPECT_NE(status, 0);
}

// The scan driver's three commands, the code of a device that is not
// there (61166, 0xEEEE), and remove-manager, which takes the uninstall entry
// only once no printer of the model is left.
TEST(DriverSetup, ScanDriverAndDriverManagerOnTheirOwn) {
  ScopedMachineRoot root;
  const std::string machine = root.path().string();
  const std::string bin = D47_BUILD_BIN_DIR;
  const std::string front = bin + "/../package/driver-setup";
  int status = -1;
  std::string out = RunProgram(machine, front, "scan present", status);
  EXPECT_EQ(WEXITSTATUS(status), 1) << out;
  out = RunProgram(machine, front, "scan install", status);
  EXPECT_EQ(WEXITSTATUS(status), 1) << out;
  EXPECT_NE(out.find("61166"), std::string::npos) << out;

  RunProgram(machine, bin + "/sim-printer", "plug D471 004D 0001 P1", status);
  ASSERT_EQ(status, 0);
  out = RunProgram(machine, front, "scan present", status);
  EXPECT_EQ(status, 0) << out;
  out = RunProgram(machine, front, "scan install", status);
  EXPECT_EQ(status, 0) << out;
  out = RunProgram(machine, front, "show", status);
  EXPECT_NE(out.find("&MI_01\\7&0001&0&0001 | HQ HQ-5160dn SCAN"), std::string::npos) << out;
  out = RunProgram(machine, front, "scan uninstall", status);
  EXPECT_EQ(status, 0) << out;
  out = RunProgram(machine, front, "show", status);
  EXPECT_EQ(out.find("&MI_01"), std::string::npos) << out;

  const char16_t* entry = u"SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\D4710LW Driver Manager";
  auto entryExists = [&] {
    HKEY key = nullptr;
    const bool exists = RegOpenKeyExW(HKEY_LOCAL_MACHINE, entry, 0, KEY_READ, &key) == ERROR_SUCCESS;
    if (exists) RegCloseKey(key);
    return exists;
  };
  out = RunProgram(machine, front, "install net 192.168.1.20", status);
  ASSERT_EQ(status, 0) << out;
  ASSERT_TRUE(entryExists());
  out = RunProgram(machine, front, "remove-manager", status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_TRUE(entryExists()) << "printers of the model are left";
  // The staged package gave the plugged printer its queue as well.
  for (const SpoolerPrinter& printer : SpoolerListPrinters()) ASSERT_TRUE(SpoolerDeletePrinter(printer.name));
  out = RunProgram(machine, front, "remove-manager", status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_FALSE(entryExists());
}

}  // namespace
