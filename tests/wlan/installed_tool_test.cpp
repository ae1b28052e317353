// The WLAN tool run as a person runs it: the simulated printer plugged in and
// set up with sim-printer, the tool in its folder beside dev.ini and the
// language libraries, driven by a script on its input, and the printer's
// state read back with sim-printer.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/win/files.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/sim/testing.h"
#include "tests/status/support/built_files.h"
#include "tests/wlan/app_test_tool.h"

namespace {

class InstalledTool : public testing::Test {
 protected:
  void SetUp() override {
    PlaceBuiltFile("D4710LW_WifiPrep.exe", folder, "D4710LW_WifiPrep.exe");
    PlaceBuiltFile("dev.ini", folder, "dev.ini");
    for (const char* name : kLibraries) PlaceBuiltFile(std::string(name) + ".dll", folder, std::string(name) + ".dll");
    const std::filesystem::path spool = root.path() / "C" / "Windows" / "System32" / "spool" / "state";
    std::filesystem::create_directories(spool);
    std::ofstream(spool / "printers.txt") << "[Printer]\nName=D4710LW\nDriver=D4710LW\nPort=USB001\n";
  }

  // Runs a command line on the test's machine; answers its exit code and
  // leaves what it wrote in `output`.
  int Run(const std::string& command) {
    const std::filesystem::path written = root.path() / "output.txt";
    const int status = std::system((command + " > '" + written.string() + "' 2>&1").c_str());
    output = ReadHostFile(written).value_or("");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  static std::string SimPrinter(const std::string& arguments) {
    return "'" + (BinDir() / "sim-printer").string() + "' " + arguments;
  }

  int RunTool(const std::string& script) {
    const std::filesystem::path file = root.path() / "script.txt";
    std::ofstream(file, std::ios::binary) << script;
    return Run("'" + (folder / "D4710LW_WifiPrep.exe").string() + "' < '" + file.string() + "'");
  }

  bool Shows(const std::string& text) const { return output.find(text) != std::string::npos; }

  ScopedMachineRoot root;
  std::filesystem::path folder = root.path() / "C" / "Tool";
  std::string output;
};

TEST_F(InstalledTool, SetsThePrinterFromAScriptAndComesBackInTheNewLanguage) {
  ASSERT_EQ(Run(SimPrinter("plug D471 004D 0001 P1")), 0) << output;
  ASSERT_EQ(Run(SimPrinter("set P1 Network=HomeNet 'Network=Caf\xC3\xA9'")), 0) << output;

  EXPECT_EQ(RunTool("click 1026\n"
                    "\n"
                    "select 1034 Caf\xC3\xA9\n"
                    "type 1020 secret-pass1\n"
                    "click 3\n"
                    "\n"
                    "select 1032 Fran\xC3\xA7" "ais\n"
                    "click 1027\n"
                    "type 1019 Bureau\n"
                    "click 3\n"
                    "\n"
                    "escape\n"),
            0);

  EXPECT_TRUE(Shows("== H&Q-7485 Series WLAN Tool ==\n")) << output;
  // The scan is announced before it runs, not only when it is over.
  EXPECT_TRUE(Shows("~ [1010]  label     \"Searching WLAN information\"\n+-- message: \n| WLAN list refreshed\n"))
      << output;
  EXPECT_TRUE(Shows("| The WLAN parameters were sent successfully.\n")) << output;
  EXPECT_TRUE(Shows("> select 1032 Fran\xC3\xA7" "ais\n== Outil WLAN H&Q-7485 Series ==\n")) << output;
  EXPECT_TRUE(Shows("| Les param\xC3\xA8tres WLAN ont \xC3\xA9t\xC3\xA9 envoy\xC3\xA9s.\n")) << output;
  EXPECT_TRUE(Shows("== closed: Outil WLAN H&Q-7485 Series ==\n")) << output;
  EXPECT_FALSE(Shows("secret-pass1")) << "the password is echoed masked";
  EXPECT_NE(ReadHostFile(folder / "dev.ini").value_or("").find("WifiPrep=4"), std::string::npos);

  ASSERT_EQ(Run(SimPrinter("show P1")), 0) << output;
  for (const char* line : {"StationSsid=Caf\xC3\xA9\n", "StationPassword=secret-pass1\n", "StationMode=D\n",
                           "ApName=Bureau\n", "ApAddress=192.168.223.1\n"}) {
    EXPECT_TRUE(Shows(line)) << line << "\n" << output;
  }
}

}  // namespace
