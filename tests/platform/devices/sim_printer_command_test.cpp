/*
 * Drives the sim-printer command line as a user would and checks exit codes, messages and the
 * files it leaves. Most tests call the command in-process under a temporary machine root, then
 * read the printer's state or the device tree back through the library. The last one starts many
 * real programs at once on the same root to show that their changes do not overwrite each other.
 * Throughout, a refused command must leave the stored state as it was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <sstream>

#include "platform/devices/sim/device_tree.h"
#include "platform/devices/sim/plug_and_play.h"
#include "platform/devices/sim/sim_printer.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/sim/other_windows.h"
#include "platform/win/sim/testing.h"
#include "platform/win/strings.h"
#include "tools/sim-printer/sim_printer_command.h"

namespace {

namespace fs = std::filesystem;

// Runs the command in-process and returns its exit code. Error text is dropped, so tests that
// check messages call RunSimPrinterCommand themselves.
int Command(std::vector<std::string> args, std::string* output = nullptr) {
  std::ostringstream out, err;
  int code = RunSimPrinterCommand(args, out, err);
  if (output) *output = out.str();
  return code;
}

TEST(SimPrinterCommand, PlugSetAndUnplugAsAPersonWould) {
  ScopedMachineRoot root;
  // With two ids given, the serial and the printer's name both default to 0001, as the listing
  // below shows.
  ASSERT_EQ(Command({"plug", "d471", "004d"}), 0);
  std::string listing;
  ASSERT_EQ(Command({"list"}, &listing), 0);
  EXPECT_EQ(listing,
            "USB\\VID_D471&PID_004D\\0001 driver=usb.inf\n"
            "USB\\VID_D471&PID_004D&MI_00\\7&0001&0&0000 printer=0001 driver=usbprint.inf\n"
            "USBPRINT\\D4710LW\\7&0001&0&USB001 problem=28\n"
            "USB\\VID_D471&PID_004D&MI_01\\7&0001&0&0001 problem=28\n");

  // Network adds to a list when repeated, while the other settings replace their value. After the
  // next command the networks are Home, Cafe and Lab, and Busy is back to 0.
  ASSERT_EQ(Command({"set", "0001", "Network=Home", "Network=Cafe", "Busy=1", "StationSsid=Home", "Script=late:200"}), 0);
  ASSERT_EQ(Command({"set", "0001", "Busy=0", "Network=Lab"}), 0);
  SimPrinterState state = LoadSimPrinter(u"0001");
  EXPECT_EQ(state.networks, (std::vector<std::string>{"Home", "Cafe", "Lab"}));
  EXPECT_FALSE(state.busy);
  EXPECT_EQ(state.stationSsid, "Home");
  ASSERT_EQ(state.script.size(), 1u);
  EXPECT_EQ(state.script[0].delayMs, 200u);

  ASSERT_EQ(Command({"clear", "0001", "networks"}), 0);
  EXPECT_TRUE(LoadSimPrinter(u"0001").networks.empty());
  ASSERT_EQ(Command({"reset", "0001"}), 0);
  // After a reset the state reads the same as a newly made one.
  EXPECT_EQ(SimPrinterText(LoadSimPrinter(u"0001")), SimPrinterText(SimPrinterState{}));

  // Ids match in either letter case: the printer was plugged in as d471.
  ASSERT_EQ(Command({"unplug", "D471", "004D"}), 0);
  EXPECT_TRUE(LoadDeviceTree().empty());
  // Exit code 3 means there was nothing to unplug, while 2 below means the command was misused.
  EXPECT_EQ(Command({"unplug", "D471", "004D"}), 3);
  EXPECT_EQ(Command({"plug", "d471"}), 2);
  EXPECT_EQ(Command({"clear", "0001", "everything"}), 2);

  std::string help;
  EXPECT_EQ(Command({"--help"}, &help), 0);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(help.rfind("usage: sim-printer <command>", 0), 0u);
  EXPECT_EQ(Command({"--help", "plug"}), 2);
}

TEST(SimPrinterCommand, SetRefusesWhatItCannotApplyAndKeepsTheState) {
  ScopedMachineRoot root;
  ASSERT_EQ(Command({"set", "P1", "Network=Home"}), 0);
  const std::string before = SimPrinterText(LoadSimPrinter(u"P1"));
  const struct {
    const char* setting;
  } cases[] = {{"network=Cafe"}, {"Busy"}, {"Script=lat:200"}, {"Speed=9"},
               // Values that do not read.
               {"Busy=abc"}, {"Busy=2"}, {"Script=late:99999999999"}, {"Script=late:-5"}, {"Script=raw:\\xZZ"},
               {"Script=raw:a\\"}, {"WriteChunk=-1"}, {"ScanningReplies=3x"}, {"ScanningReplies=-1"}, {"StationSsid=Caf\\q"},
               {"ApAuthCode="}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    std::ostringstream out, err;
    // Busy=1 is valid and comes first, yet it must not be stored when a later setting is refused:
    // a set command applies as a whole or not at all.
    EXPECT_EQ(RunSimPrinterCommand({"set", "P1", "Busy=1", c.setting}, out, err), 2);
    EXPECT_EQ(err.str(), std::string("sim-printer: cannot set '") + c.setting + "' (see show)\n");
    EXPECT_EQ(SimPrinterText(LoadSimPrinter(u"P1")), before);
  }
}

// The state file is the printer's store: a person's own lines stay, and a
// setting that does not read stops the program before anything is written.
TEST(SimPrinterCommand, TheStateFileKeepsOtherLinesAndRefusesAnUnreadableSetting) {
  ScopedMachineRoot root;
  ASSERT_EQ(Command({"set", "P1", "Busy=1"}), 0);
  // The path is worked out by the library, so that the test edits the same file the command reads.
  const auto file = *SimPrinterStatePath(u"P1");
  std::string text = ReadHostFile(file).value();
  text += "# the lab printer\nColour=blue\n";
  ASSERT_TRUE(WriteFileAtomically(file, text));
  ASSERT_EQ(Command({"set", "P1", "Network=Lab"}), 0);
  // They stay where they are; the new setting goes after the file's last one.
  EXPECT_EQ(ReadHostFile(file).value(), text + "Network=Lab\n");

  ASSERT_TRUE(WriteFileAtomically(file, "Busy=1\nWriteChunk=-1\n"));
  // The command ends the whole program here, so the death test runs it in a child process and
  // checks its exit code and message. Setting Busy does not touch the bad line, but the file is
  // refused as a whole.
  EXPECT_EXIT(Command({"set", "P1", "Busy=0"}), ::testing::ExitedWithCode(2),
              "printer-P1.txt line 2 cannot be read, so the machine's state was left as it is: WriteChunk=-1\n");
  EXPECT_EQ(ReadHostFile(file).value(), "Busy=1\nWriteChunk=-1\n");
}

TEST(SimPrinterCommand, PluggingAnAttachedPrinterAgainChangesNothing) {
  ScopedMachineRoot root;
  ASSERT_EQ(Command({"plug", "D471", "004D", "0001", "P1"}), 0);
  std::string before;
  ASSERT_EQ(Command({"list"}, &before), 0);
  std::ostringstream out, err;
  // The ids differ from the first plug in letter case only, so this is the same device and the
  // command fails with 1.
  EXPECT_EQ(RunSimPrinterCommand({"plug", "d471", "004d", "0001", "P1"}, out, err), 1);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), "sim-printer: USB\\VID_D471&PID_004D\\0001 is already plugged in\n");
  std::string after;
  ASSERT_EQ(Command({"list"}, &after), 0);
  EXPECT_EQ(after, before);
  // Another serial is another printer, on the next port.
  ASSERT_EQ(Command({"plug", "D471", "004D", "0002", "P2"}, &after), 0);
  // The first printer holds USB001, so the second one's queue gets USB002.
  EXPECT_NE(after.find("USBPRINT\\D4710LW\\7&0002&0&USB002\n"), std::string::npos) << after;
}

// An id is one line of the device files: one with a line break would add
// lines, and devices, of its own making.
TEST(SimPrinterCommand, PlugRefusesControlCharactersInItsIds) {
  ScopedMachineRoot root;
  const std::vector<std::vector<std::string>> cases = {
      {"plug", "D471", "004D", "0001\n\n[Device]\nInstanceId=FAKE\\DEVICE\\1\nPresent=1", "P1"},
      {"plug", "D471\r", "004D"},
      {"plug", "D471", "004D", "0001", "P\t1"},
      {"plug", "D471", "004D", "0001", "P1", "D4710LW3E7D\x7f"},
  };
  for (const std::vector<std::string>& args : cases) {
    // Labels the failure with the serial where one is given. The second case has just three words,
    // so index 3 would be out of range and its vendor id is used.
    SCOPED_TRACE(args[3 < args.size() ? 3 : 1]);
    std::ostringstream out, err;
    EXPECT_EQ(RunSimPrinterCommand(args, out, err), 2);
    EXPECT_EQ(err.str(), "sim-printer: an id or a printer name cannot hold a control character (a line break, a tab, "
                         "...)\n");
    // Both stores must stay empty: the device tree and the list of attached hardware.
    EXPECT_TRUE(LoadDeviceTree().empty());
    EXPECT_TRUE(LoadAttachedHardware().empty());
  }
}

// sim-printer run count times at once, as separate programs, the i-th with
// the words that words(i) gives; answers how many of them failed.
int RunAtOnce(const ScopedMachineRoot& root, int count, const std::function<std::string(int)>& words) {
  const fs::path failures = root.path() / "failures.txt";
  // The started programs find the machine through this variable, so they share the test's root.
  std::string script = "export D47_MACHINE_ROOT='" + root.path().string() + "'\n";
  for (int i = 1; i <= count; ++i) {
    // Each program runs in a background subshell and adds one line to the failures file if it
    // fails.
    script += "('" D47_BUILD_BIN_DIR "/sim-printer' " + words(i) + " > /dev/null 2>&1 || echo " + std::to_string(i) +
              " >> '" + failures.string() + "') &\n";
  }
  // Without the wait, bash could end while programs are still running, and the results would be
  // read too early.
  script += "wait\n";
  const fs::path file = root.path() / "at-once.sh";
  // If the script cannot be written or run, the whole count is reported as failed.
  if (!WriteFileAtomically(file, script) || std::system(("bash '" + file.string() + "'").c_str()) != 0) return count;
  // No failures file means that nothing failed, which counts as zero lines.
  const std::string failed = ReadHostFile(failures).value_or("");
  return static_cast<int>(std::count(failed.begin(), failed.end(), '\n'));
}

// Programs that change the devices' files at the same time each take the
// machine's lock for their read, change and write: none loses another's.
TEST(SimPrinterCommand, ProgramsRunAtOnceLoseNoChange) {
  ScopedMachineRoot root;
  ASSERT_EQ(RunAtOnce(root, 20, [](int i) { return "set P1 Network=Net" + std::to_string(i); }), 0);
  std::vector<std::string> networks = LoadSimPrinter(u"P1").networks;
  // The programs finish in no fixed order, so both lists are sorted. Sorting is by text, which
  // puts Net10 before Net2, hence the expected names are sorted too.
  std::sort(networks.begin(), networks.end());
  std::vector<std::string> expected;
  for (int i = 1; i <= 20; ++i) expected.push_back("Net" + std::to_string(i));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(networks, expected);

  ASSERT_EQ(RunAtOnce(root, 10, [](int i) { return "plug D471 004D S" + std::to_string(i) + " Q" + std::to_string(i); }),
            0);
  // Four nodes a printer, each queue on a port of its own, and the window
  // each driverless arrival opens.
  EXPECT_EQ(LoadAttachedHardware().size(), 40u);
  const std::vector<DeviceNode> tree = LoadDeviceTree();
  EXPECT_EQ(tree.size(), 40u);
  std::set<std::u16string> ports;
  for (const DeviceNode& node : tree) {
    if (!PortOfPrinterNode(node).empty()) ports.insert(PortOfPrinterNode(node));
  }
  // A set drops duplicates, so two queues sharing a port would leave fewer than 10.
  EXPECT_EQ(ports.size(), 10u);
  EXPECT_EQ(OtherProgramWindows().size(), 10u);
}

}  // namespace
