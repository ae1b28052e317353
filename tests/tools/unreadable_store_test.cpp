// The programs run as a person runs them, on a machine with the printer
// installed, where one store's file is there but cannot be read: a FIFO, a
// folder, a loop of links, a file its user may not read. Each program stops
// at once with one line naming the file and why and exit status 2, and the
// machine is left as it was.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/win/sim/testing.h"
#include "tests/support/things_in_place.h"
#include "tests/tools/support/shipped_program.h"

namespace {

namespace fs = std::filesystem;

const std::string kBin = D47_BUILD_BIN_DIR;
const std::string kDriverSetup = kBin + "/../package/driver-setup";

// Whether the programs can be run as user 65534: only root can switch to
// that user, and only a build folder that user may read serves it.
bool RunsAsAnotherUser() {
  static const bool runs =
      geteuid() == 0 &&
      RunShipped(fs::temp_directory_path(),
                 "setpriv --reuid=65534 --regid=65534 --clear-groups " + kBin + "/machine --help", "")
              .status == 0;
  return runs;
}

class UnreadableStore : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(RunShipped(installed_, kBin + "/sim-printer plug D471 004D 0001 P1", "").status, 0);
    const ShippedRun install = RunShipped(installed_, kDriverSetup + " install local", "");
    ASSERT_EQ(install.status, 0) << install.output;
  }

  ScopedMachineRoot root_;
  const fs::path installed_ = root_.path();
};

TEST_F(UnreadableStore, EachProgramStopsNamingTheFileAndWritesNothing) {
  struct Case {
    std::string file;  // under the root
    Thing thing;
    std::string command;
    const char* input;
    std::string reason;
    bool asAnotherUser = false;  // one whose permissions keep it out
  };
  const std::string config = "C/Windows/System32/config/";
  const std::string spooler = "C/Windows/System32/spool/state/";
  const Case cases[] = {
      {config + "processes.txt", Thing::Loop, kBin + "/machine program devcon fail", "", std::strerror(ELOOP)},
      {config + "processes.txt", Thing::ReadOnlyFile, kBin + "/machine program devcon fail", "", std::strerror(EACCES), true},
      {config + "services.txt", Thing::Folder, kBin + "/machine services", "", "it is a folder"},
      {config + "registry.txt", Thing::Fifo, kDriverSetup + " show", "", "it is a FIFO"},
      {config + "devices/printer-P1.txt", Thing::Fifo, kBin + "/sim-printer show P1", "", "it is a FIFO"},
      {spooler + "printers.txt", Thing::Fifo, kDriverSetup + " show", "", "it is a FIFO"},
      {spooler + "printers.txt", Thing::Fifo, kBin + "/printing-preferences --printer D4710LW", "ok\n", "it is a FIFO"},
      {spooler + "printers.txt", Thing::DanglingLink, kDriverSetup + " install local", "", "it is a link to nothing"},
  };
  for (const Case& c : cases) {
    if (c.asAnotherUser && !RunsAsAnotherUser()) continue;
    ScopedMachineRoot machine;
    fs::copy(installed_, machine.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const fs::path file = machine.path() / c.file;
    if (c.thing == Thing::ReadOnlyFile) {
      // Write only: the file is there, and this user may not read it.
      fs::permissions(file, fs::perms::owner_write);
    } else {
      PutInPlace(file, c.thing);
    }
    std::string command = c.command;
    if (c.asAnotherUser) {
      ASSERT_EQ(RunShipped(machine.path(), "chown -R 65534:65534 '" + machine.path().string() + "'", "").status, 0);
      command = "setpriv --reuid=65534 --regid=65534 --clear-groups " + command;
    }
    const std::string before = Listing(machine.path());
    const ShippedRun ran = RunShipped(machine.path(), command, c.input);
    EXPECT_EQ(ran.status, 2) << c.command << "\n" << ran.output;
    const std::string line =
        file.string() + " cannot be read (" + c.reason + "), so the program stopped without writing it\n";
    EXPECT_NE(ran.output.find(line), std::string::npos) << c.command << "\n" << ran.output;
    EXPECT_EQ(Listing(machine.path()), before) << c.command;
  }
}

}  // namespace
