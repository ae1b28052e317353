// The built package's programs run as a person runs them, each a process
// of its own with a script on its input, on a machine root of the test's
// own with the virtual clock, so that Setup's pauses pass at once.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/win/files.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/sim/testing.h"
#include "platform/win/sim/text_lines.h"
#include "tests/status/support/built_files.h"

inline const std::filesystem::path kPackage = BinDir().parent_path() / "package";

// The wizard's answers of the README's installer walk, as the files under
// scripts/installer-walk hold them.
inline std::string WalkScript(const std::string& name) {
  return ReadHostFile(std::filesystem::path(D47_SOURCE_DIR) / "scripts" / "installer-walk" / name).value_or("");
}
// English; local; Next through the job; clear the restart box; Finish.
inline const std::string kInstallLocal = WalkScript("install-local.txt");
// Add; network; the discovered printer checked in the address dialog.
inline const std::string kInstallNetwork = WalkScript("install-network.txt");
// Uninstall; the local box; the job; Finish.
inline const std::string kUninstall = WalkScript("uninstall.txt");

class PackageWalk : public ::testing::Test {
 protected:
  PackageWalk() { setenv("D47_VIRTUAL_CLOCK", "1", 1); }
  ~PackageWalk() override { unsetenv("D47_VIRTUAL_CLOCK"); }

  // Runs a program with a script on its input, in the machine root, its
  // output in the file `output` there; answers its exit code.
  int Run(const std::string& program, const std::string& script, const std::string& output) {
    std::ofstream(root_.path() / "script.txt", std::ios::binary) << script;
    const std::string command =
        "cd '" + root_.path().string() + "' && " + program + " < script.txt > '" + output + "' 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  static std::string SetupExe() { return "'" + (kPackage / "Setup.exe").string() + "'"; }
  static std::string Built(const std::string& program) { return "'" + (BinDir() / program).string() + "'"; }
  // The removal through the entry in the list of installed software.
  static std::string UninstallEntry() { return Built("machine") + " uninstall 'D4710LW Driver Manager'"; }

  std::vector<std::string> Snapshot(const std::string& name) {
    EXPECT_EQ(Run(Built("machine") + " snapshot", "", name), 0);
    return Lines(name);
  }
  std::vector<std::string> Lines(const std::string& name) const {
    const std::string text = Output(name);
    std::vector<std::string> lines;
    for (const std::string_view line : TextLines(text)) lines.emplace_back(line);
    return lines;
  }
  std::string Output(const std::string& name) const { return ReadHostFile(root_.path() / name).value_or(""); }
  static bool Exists(const char16_t* path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

  ScopedMachineRoot root_;
};
