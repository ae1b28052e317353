// The finder, the bridge and the status component as the installer leaves
// them, run as a separate program on a machine with a printer on its network.
#include "platform/win/files.h"
#include "platform/win/profile.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/sim/machine.h"
#include "platform/win/strings.h"
#include "platform/win/sim/testing.h"
#include "tests/status/support/built_files.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <fstream>
#include <functional>

namespace {

class InstalledFinder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(root.path() / "network");
    std::ofstream(root.path() / "network" / "printers.txt") << "192.168.1.20 VK D4710LW\n";
  }

  // The finder and the component in `folder`, with the bridge beside them
  // under the name `bridgeName`.
  void Install(const std::string& bridgeName) const {
    PlaceBuiltFile("D4710LW_IPFINDER.exe", folder, "D4710LW_IPFINDER.exe");
    PlaceBuiltFile("D4710LW_STATUS.dll", folder, bridgeName);
    PlaceBuiltFile("D4710LW_SNMP_STATUS.dll", folder, "D4710LW_SNMP_STATUS.dll");
    // The platform's own libraries, found beside the program as on Windows.
    for (const auto& entry : std::filesystem::directory_iterator(BinDir())) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("libplatform_")) std::filesystem::create_symlink(entry.path(), folder / name);
    }
  }

  // Runs the installed finder in the test's machine; answers its exit code.
  // What it writes on stderr is kept in errors.txt of the machine root.
  int RunFinder() const {
    const std::string command =
        "'" + (folder / "D4710LW_IPFINDER.exe").string() + "' 2> '" + (root.path() / "errors.txt").string() + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string ParamFile() const { return ReadHostFile(folder / "D4710LW_NET_Param.ini").value_or(""); }

  ScopedMachineRoot root;
  std::filesystem::path folder = root.path() / "C" / "print" / "net";
};

TEST_F(InstalledFinder, HasTheComponentFindTheListedPrinter) {
  Install("NARV_STATUS.dll");

  EXPECT_EQ(RunFinder(), 0);

  EXPECT_EQ(ParamFile(), "[mdns]\r\nnet_devices=VK D4710LW(192.168.1.20)\r\nnetdomain=local\r\n");
  EXPECT_EQ(ReadHostFile(root.path() / "errors.txt"), "");
}

TEST_F(InstalledFinder, FindsItsBridgeWhenOnlyItsOwnFileNameOverrunsAPathBuffer) {
  // "C:\" and two folder names make 240 characters: the bridge's path fits
  // in 260 bytes, the program's own path does not.
  folder = root.path() / "C" / std::string(200, 'x') / std::string(36, 'y');
  Install("NARV_STATUS.dll");

  EXPECT_EQ(RunFinder(), 0);

  EXPECT_EQ(ParamFile(), "[mdns]\r\nnet_devices=VK D4710LW(192.168.1.20)\r\nnetdomain=local\r\n");
}

TEST_F(InstalledFinder, ListsThePrintersAroundAMalformedLine) {
  std::ofstream(root.path() / "network" / "printers.txt") << "192.168.1.20 VK D4710LW\n192.168.1 lab\n10.0.0.7 office\n";
  Install("NARV_STATUS.dll");

  EXPECT_EQ(RunFinder(), 0);

  EXPECT_EQ(ParamFile(), "[mdns]\r\nnet_devices=VK D4710LW(192.168.1.20);office(10.0.0.7)\r\nnetdomain=local\r\n");
}

// The list is one line of a profile file, and each name one entry of it: a
// control character becomes a space, so that no name ends the line (CR, LF)
// or the value (NUL), and none can hide the printers after it or move an
// address.
TEST_F(InstalledFinder, ControlCharactersInANameAreWrittenAsSpaces) {
  std::ofstream(root.path() / "network" / "printers.txt", std::ios::binary)
      << "10.0.0.1 6.6.6.6\rjunk\n10.0.0.2 Second\n10.0.0.3 A" << '\0' << "B\n"
      << "10.0.0.4 X\r[mdns]\rnet_devices=Y\x7F\n10.0.0.5 Last\n";
  Install("NARV_STATUS.dll");

  EXPECT_EQ(RunFinder(), 0);

  const std::string list = "6.6.6.6 junk(10.0.0.1);Second(10.0.0.2);A B(10.0.0.3);X [mdns] net_devices=Y (10.0.0.4);"
                           "Last(10.0.0.5)";
  EXPECT_EQ(ParamFile(), "[mdns]\r\nnet_devices=" + list + "\r\nnetdomain=local\r\n");
  WCHAR value[512] = {};
  GetPrivateProfileStringW(u"mdns", u"net_devices", u"", value, 512,
                           HostPathToWindows(folder / "D4710LW_NET_Param.ini").c_str());
  EXPECT_EQ(Utf16ToUtf8(value), list);
}

// A search that did not run, or whose list could not be written, fails with
// one line; a list from an earlier search stays as it was, never passed off
// as the new one.
TEST_F(InstalledFinder, SaysSoAndFailsWhenTheComponentCannotSearchOrList) {
  const std::string stale = "[mdns]\r\nnet_devices=stale(10.9.9.9)\r\n";
  const std::string bridge = "C:\\print\\net\\NARV_STATUS.dll";
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> prepare;
    std::string line;
  };
  const Case cases[] = {
      {"no component", [](const std::filesystem::path& f) { std::filesystem::remove(f / "D4710LW_SNMP_STATUS.dll"); },
       "the status bridge " + bridge + " cannot load its status component: nothing was searched"},
      {"read-only list",
       [](const std::filesystem::path& f) {
         std::filesystem::permissions(f / "D4710LW_NET_Param.ini", std::filesystem::perms::owner_read);
       },
       "the status component behind " + bridge +
           " failed in mdns_narv: the search did not complete and its list of printers is not up to date"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(folder);
    Install("NARV_STATUS.dll");
    std::ofstream(folder / "D4710LW_NET_Param.ini", std::ios::binary) << stale;
    c.prepare(folder);

    EXPECT_EQ(RunFinder(), 1) << c.what;

    EXPECT_EQ(ParamFile(), stale) << c.what;
    EXPECT_EQ(ReadHostFile(root.path() / "errors.txt"), "D4710LW_IPFINDER: " + c.line + "\n") << c.what;
  }
}

TEST_F(InstalledFinder, SaysSoAndFailsWithTheBridgeOnlyUnderItsInstalledName) {
  Install("D4710LW_STATUS.dll");

  EXPECT_EQ(RunFinder(), 1);

  EXPECT_FALSE(std::filesystem::exists(folder / "D4710LW_NET_Param.ini"));
  EXPECT_EQ(ReadHostFile(root.path() / "errors.txt"),
            "D4710LW_IPFINDER: cannot load the status bridge C:\\print\\net\\NARV_STATUS.dll\n");
}

}  // namespace
