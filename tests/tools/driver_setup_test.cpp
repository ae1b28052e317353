// driver-setup run as a person runs it: from the package folder, on a
// machine with the printer plugged in.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/spooler/sim/spooler_admin.h"
#include "platform/win/registry/registry.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/sim/machine.h"
#include "platform/win/sim/testing.h"

namespace {

namespace fs = std::filesystem;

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

const std::string kBin = D47_BUILD_BIN_DIR;
const std::string kFront = kBin + "/../package/driver-setup";

// A fresh machine, driver-setup run on it with the last exit status kept.
class DriverSetup : public ::testing::Test {
 protected:
  std::string Run(const std::string& arguments) { return RunProgram(machine_, kFront, arguments, status_); }
  void Plug() {
    RunProgram(machine_, kBin + "/sim-printer", "plug D471 004D 0001 P1", status_);
    ASSERT_EQ(status_, 0);
  }

  ScopedMachineRoot root_;
  const std::string machine_ = root_.path().string();
  int status_ = -1;
};

TEST_F(DriverSetup, InstallsAndRemovesBothPrintersAsTheReadmeShows) {
  Plug();
  std::string out = Run("install local");
  EXPECT_EQ(status_, 0) << out;
  EXPECT_NE(out.find("status: Installing the scan driver"), std::string::npos) << out;
  EXPECT_NE(out.find("pnputil_x64.exe -i -a"), std::string::npos) << out;
  out = Run("install net 192.168.1.20");
  EXPECT_EQ(status_, 0) << out;
  out = Run("show");
  EXPECT_NE(out.find("printer: D4710LW | driver D4710LW | port USB001"), std::string::npos) << out;
  EXPECT_NE(out.find("printer: D4710LW_NET | driver D4710LW_NET | port 192.168.1.20"), std::string::npos) << out;
  out = Run("uninstall local");
  EXPECT_EQ(status_, 0) << out;
  out = Run("uninstall net");
  EXPECT_EQ(status_, 0) << out;
  out = Run("show");
  EXPECT_EQ(out.find("printer:"), std::string::npos) << out;
  EXPECT_EQ(out.find("driver:"), std::string::npos) << out;
  EXPECT_NE(out.find("HQ HQ-5160dn SCAN"), std::string::npos) << out;  // the scan driver stays
  Run("install net 'a\"b'");
  EXPECT_NE(status_, 0);
}

// Each result is printed with its meaning, so that a person need not look
// the installer's own codes up.
TEST_F(DriverSetup, PrintsWhatEachResultMeans) {
  struct Case {
    const char* what;
    bool plugged;
    const char* systemIni;
    const char* arguments;
    const char* line;
    int exitCode;
    const char* before = nullptr;  // a step run first
  };
  const Case cases[] = {
      {"installed", true, "", "install local", "result: 0 (0x0: done)\n", 0},
      {"no scanner interface", false, "", "scan install", "result: 61166 (0xEEEE: the device is not attached)\n", 1},
      {"Windows NT 4", true, "[Version]\nMajor=4\n", "install local",
       "result: 65535 (0xFFFF: this Windows version is not supported)\n", 1},
      {"no printer came", false, "", "install local",
       "result: 255 (0xFF: the printer is still missing after the driver tools ran)\n", 1},
      {"scanner there", true, "", "scan present", "scanner interface: yes\n", 0},
      {"scanner not there", false, "", "scan present", "scanner interface: no\n", 1},
      {"no USB port", false, "", "present", "USB port: none, 61166 (0xEEEE: the device is not attached)\n", 0},
      {"network printer left", false, "", "uninstall net",
       "result: 3001 (0xBB9: Windows error: the printer driver is in use)\n", 1, "install net 192.168.1.20"},
      {"nothing to keep", false, "", "remove-manager", "result: 0 (0x0: done)\n", 0},
  };
  for (const Case& c : cases) {
    ScopedMachineRoot root;
    const std::string machine = root.path().string();
    int status = -1;
    if (c.plugged) RunProgram(machine, kBin + "/sim-printer", "plug D471 004D 0001 P1", status);
    std::ofstream(root.path() / "system.ini") << c.systemIni;
    if (c.before) RunProgram(machine, kFront, c.before, status);
    const std::string out = RunProgram(machine, kFront, c.arguments, status);
    EXPECT_NE(out.find(c.line), std::string::npos) << c.what << "\n" << out;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.exitCode) << c.what;
  }
}

// What names no printer address or no step is refused before anything is
// made; help is asked for and given.
TEST_F(DriverSetup, RefusesWhatNamesNoAddressOrStep) {
  const std::string notAnAddress = "driver-setup: not an IPv4 address a printer can have (such as 192.168.1.20): ";
  struct Case {
    const char* arguments;
    int exitCode;
    std::string said;
  };
  const Case cases[] = {
      {"install net .", 2, notAnAddress + ".\n"},
      {"install net -", 2, notAnAddress + "-\n"},
      {"install net a..b", 2, notAnAddress + "a..b\n"},
      {"install net 1.2.3.4.5", 2, notAnAddress + "1.2.3.4.5\n"},
      {"install net 999.1.1.1", 2, notAnAddress + "999.1.1.1\n"},
      {"install net 0.0.0.0", 2, notAnAddress + "0.0.0.0\n"},
      {"install local extra", 2, "usage: driver-setup <command>\n"},
      {"install net 192.168.1.20 extra", 2, "usage: driver-setup <command>\n"},
      {"--help", 0, "usage: driver-setup <command>\n"},
      {"-h", 0, "usage: driver-setup <command>\n"},
  };
  Plug();
  for (const Case& c : cases) {
    const std::string out = Run(c.arguments);
    EXPECT_TRUE(WIFEXITED(status_) && WEXITSTATUS(status_) == c.exitCode) << c.arguments << "\n" << out;
    EXPECT_EQ(out.rfind(c.said, 0), 0u) << c.arguments << "\n" << out;
  }
  const std::string shown = Run("show");
  EXPECT_EQ(shown.find("printer:"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("(TCP/IP)"), std::string::npos) << shown;

  int status = -1;
  const std::string help = RunProgram(machine_, kBin + "/machine", "--help", status);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << help;
  EXPECT_EQ(help.rfind("usage: machine ", 0), 0u) << help;
}

// A driver manager whose entry cannot be written or removed is a failed
// step: the registry's error is printed and the exit status says so.
TEST_F(DriverSetup, RemoveManagerReportsTheRegistrysError) {
  std::string out = Run("install net 192.168.1.20");
  ASSERT_EQ(status_, 0) << out;
  const fs::path registry = root_.path() / "C/Windows/System32/config/registry.txt";
  // The entry remove-manager writes back while a printer is left, into a
  // registry that reads but cannot be written.
  ASSERT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE,
                          u"SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\D4710LW Driver Manager"),
            ERROR_SUCCESS);
  fs::permissions(registry, fs::perms::owner_read);
  out = Run("remove-manager");
  EXPECT_TRUE(WIFEXITED(status_) && WEXITSTATUS(status_) == 1) << out;
  EXPECT_NE(out.find("result: 29 (0x1D: Windows error)\n"), std::string::npos) << out;
}

// The scan driver installed and removed on its own, and remove-manager,
// which takes the uninstall entry only once no printer of the model is left.
TEST_F(DriverSetup, ScanDriverAndDriverManagerOnTheirOwn) {
  Plug();
  std::string out = Run("scan install");
  EXPECT_EQ(status_, 0) << out;
  out = Run("show");
  EXPECT_NE(out.find("&MI_01\\7&0001&0&0001 | HQ HQ-5160dn SCAN"), std::string::npos) << out;
  out = Run("scan uninstall");
  EXPECT_EQ(status_, 0) << out;
  out = Run("show");
  EXPECT_EQ(out.find("&MI_01"), std::string::npos) << out;

  const char16_t* entry = u"SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\D4710LW Driver Manager";
  auto entryExists = [&] {
    HKEY key = nullptr;
    const bool exists = RegOpenKeyExW(HKEY_LOCAL_MACHINE, entry, 0, KEY_READ, &key) == ERROR_SUCCESS;
    if (exists) RegCloseKey(key);
    return exists;
  };
  out = Run("install net 192.168.1.20");
  ASSERT_EQ(status_, 0) << out;
  ASSERT_TRUE(entryExists());
  out = Run("remove-manager");
  EXPECT_EQ(status_, 0) << out;
  EXPECT_NE(out.find("result: 0 (0x0: done)\n"), std::string::npos) << out;
  EXPECT_TRUE(entryExists()) << "printers of the model are left";
  // The staged package gave the plugged printer its queue as well.
  for (const SpoolerPrinter& printer : SpoolerListPrinters()) ASSERT_TRUE(SpoolerDeletePrinter(printer.name));
  out = Run("remove-manager");
  EXPECT_EQ(status_, 0) << out;
  EXPECT_FALSE(entryExists());
}

// Every file under the machine root with its bytes.
std::map<std::string, std::string> MachineFiles(const std::filesystem::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) files[entry.path().string()] = ReadHostFile(entry.path()).value_or("(unreadable)");
  }
  return files;
}

// A state file that does not read stops the install before its first change,
// so that the refusal's "left as it is" holds: nothing staged, no driver
// bound to the scanner.
TEST_F(DriverSetup, AStateFileThatDoesNotReadStopsItBeforeAnyChange) {
  Plug();
  WriteFileAtomically(*MapOrCreateWindowsFolder(u"C:\\Windows\\System32\\spool\\state") / "forms.txt",
                      "[Form]\nName=Big\nSize=1e9 5\n");
  const std::map<std::string, std::string> before = MachineFiles(root_.path());
  const std::string out = Run("install local");
  EXPECT_TRUE(WIFEXITED(status_) && WEXITSTATUS(status_) == 2) << out;
  EXPECT_NE(out.find("forms.txt line 3 cannot be read, so the machine's state was left as it is: Size=1e9 5\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(MachineFiles(root_.path()), before);
}

}  // namespace
