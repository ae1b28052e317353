// driver-setup run as a person runs it: from the package folder, on a
// machine with the printer plugged in.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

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

}  // namespace
