#include <gtest/gtest.h>

#include <sstream>

#include "platform/devices/sim/device_tree.h"
#include "platform/devices/sim/sim_printer.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/sim/testing.h"
#include "tools/sim-printer/sim_printer_command.h"

namespace {

int Command(std::vector<std::string> args, std::string* output = nullptr) {
  std::ostringstream out, err;
  int code = RunSimPrinterCommand(args, out, err);
  if (output) *output = out.str();
  return code;
}

TEST(SimPrinterCommand, PlugSetAndUnplugAsAPersonWould) {
  ScopedMachineRoot root;
  ASSERT_EQ(Command({"plug", "d471", "004d"}), 0);
  std::string listing;
  ASSERT_EQ(Command({"list"}, &listing), 0);
  EXPECT_EQ(listing,
            "USB\\VID_D471&PID_004D\\0001 driver=usb.inf\n"
            "USB\\VID_D471&PID_004D&MI_00\\7&0001&0&0000 printer=0001 driver=usbprint.inf\n"
            "USBPRINT\\D4710LW\\7&0001&0&USB001 problem=28\n"
            "USB\\VID_D471&PID_004D&MI_01\\7&0001&0&0001 problem=28\n");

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
  EXPECT_EQ(SimPrinterText(LoadSimPrinter(u"0001")), SimPrinterText(SimPrinterState{}));

  ASSERT_EQ(Command({"unplug", "D471", "004D"}), 0);
  EXPECT_TRUE(LoadDeviceTree().empty());
  EXPECT_EQ(Command({"unplug", "D471", "004D"}), 3);
  EXPECT_EQ(Command({"plug", "d471"}), 2);
  EXPECT_EQ(Command({"clear", "0001", "everything"}), 2);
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
  const auto file = *SimPrinterStatePath(u"P1");
  std::string text = ReadHostFile(file).value();
  text += "# the lab printer\nColour=blue\n";
  ASSERT_TRUE(WriteFileAtomically(file, text));
  ASSERT_EQ(Command({"set", "P1", "Network=Lab"}), 0);
  const std::string after = ReadHostFile(file).value();
  EXPECT_NE(after.find("Network=Lab\n"), std::string::npos) << after;
  EXPECT_TRUE(after.ends_with("# the lab printer\nColour=blue\n")) << after;

  ASSERT_TRUE(WriteFileAtomically(file, "Busy=1\nWriteChunk=-1\n"));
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
  EXPECT_EQ(RunSimPrinterCommand({"plug", "d471", "004d", "0001", "P1"}, out, err), 1);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), "sim-printer: USB\\VID_D471&PID_004D\\0001 is already plugged in\n");
  std::string after;
  ASSERT_EQ(Command({"list"}, &after), 0);
  EXPECT_EQ(after, before);
  // Another serial is another printer, on the next port.
  ASSERT_EQ(Command({"plug", "D471", "004D", "0002", "P2"}, &after), 0);
  EXPECT_NE(after.find("USBPRINT\\D4710LW\\7&0002&0&USB002\n"), std::string::npos) << after;
}

}  // namespace
