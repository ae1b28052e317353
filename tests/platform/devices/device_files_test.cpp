// The device tree's file and the simulated printer's settings file as a
// person may have edited them: a change rewrites only its own lines, keeps
// notes, unknown keys and line ends where they were, and a value that does
// not read is refused rather than written back without it.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "platform/devices/sim/device_tree.h"
#include "platform/devices/sim/sim_printer_state.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/sim/testing.h"
#include "tools/sim-printer/sim_printer_command.h"

namespace {

namespace fs = std::filesystem;

// Call this once the test's ScopedMachineRoot exists, so that the path lies in that test's
// machine.
fs::path DevicesFile(const char* name) { return *DevicesStateFolder() / name; }

// Runs the command as a function call and drops what it writes to the two streams; callers judge
// it by its exit code and the files it leaves.
int SimPrinter(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  return RunSimPrinterCommand(args, out, err);
}

// Compares the id exactly, letter case included, whereas RemoveDevice finds node A when asked for
// "a" below. The pointer refers into the vector, so it holds only until nodes are added or
// removed.
DeviceNode* Node(std::vector<DeviceNode>& tree, std::u16string_view id) {
  for (DeviceNode& node : tree) {
    if (node.instanceId == id) return &node;
  }
  return nullptr;
}

// Changes the node of that instance id in the tree.
bool ChangeNode(std::u16string_view id, const std::function<void(DeviceNode&)>& change) {
  // An id that is not in the tree changes nothing and is not reported here; a mistyped one would
  // show only when the file is compared.
  return UpdateDeviceTree([&](std::vector<DeviceNode>& tree) {
    if (DeviceNode* node = Node(tree, id)) change(*node);
  });
}

TEST(DeviceFiles, TheTreeChangesOnlyTheLinesOfWhatChanged) {
  struct Case {
    const char* what;
    std::string before;
    std::function<bool()> change;
    std::string after;
  };
  // Each change is made on the parsed tree and must reach the file as an edit of single lines. In
  // the first case problem=28 becomes problem=0 under the person's own spelling of the key, while
  // DriverInf, which had no line yet, is added after the section's last line, in the tree's
  // spelling and with the file's CR LF.
  const Case cases[] = {
      {"keys in any case, a note and a key the tree does not know; CR LF kept",
       "# the lab's devices\r\n[device]\r\ninstanceid=USB\\A\\1\r\nSetupClass={X}\r\nproblem=28\r\nOwner=lab\r\n",
       [] {
         return ChangeNode(u"USB\\A\\1", [](DeviceNode& n) {
           n.driverInf = u"oem0.inf";
           n.problem = 0;
         });
       },
       "# the lab's devices\r\n[device]\r\ninstanceid=USB\\A\\1\r\nSetupClass={X}\r\nproblem=0\r\nOwner=lab\r\n"
       "DriverInf=oem0.inf\r\n"},
      {"a driver taken away takes its line", "[Device]\nInstanceId=A\nDriverInf=oem0.inf\nDriverDescription=D\nNote=x\n",
       [] {
         // An emptied field normally loses its line. The next case is the exception: a second
         // DriverInf line follows, and removing the first would make old.inf the value read, so
         // the first line stays with nothing after its equals sign.
         return ChangeNode(u"A", [](DeviceNode& n) {
           n.driverInf.clear();
           n.driverDescription.clear();
         });
       },
       "[Device]\nInstanceId=A\nNote=x\n"},
      {"a second line of a key stays unread; an emptied first one hides it",
       "[Device]\nInstanceId=A\nDriverInf=oem0.inf\nDriverInf=old.inf\n",
       [] { return ChangeNode(u"A", [](DeviceNode& n) { n.driverInf.clear(); }); },
       "[Device]\nInstanceId=A\nDriverInf=\nDriverInf=old.inf\n"},
      {"each line of a list is an entry, in order",
       "[Device]\nInstanceId=A\nHardwareId=H1\n; the older id\nHardwareId=H2\nCompatibleId=C1\n",
       [] {
         // H1 is unchanged, H2 is rewritten as H3 on its own line so that the note between them
         // keeps its place, and C2 goes after the last CompatibleId line.
         return ChangeNode(u"A", [](DeviceNode& n) {
           n.hardwareIds = {u"H1", u"H3"};
           n.compatibleIds.push_back(u"C2");
         });
       },
       "[Device]\nInstanceId=A\nHardwareId=H1\n; the older id\nHardwareId=H3\nCompatibleId=C1\nCompatibleId=C2\n"},
      {"a removed node takes its own lines, not a section it does not read",
       "[Device]\nInstanceId=A\nPresent=1\n\n[Notes]\nwho=me\n[Device]\nInstanceId=B\n",
       [] { return RemoveDevice(u"a"); }, "[Notes]\nwho=me\n[Device]\nInstanceId=B\n"},
      {"a new node goes at the end", "[Device]\nInstanceId=A\n# end\n",
       [] {
         // The node is added without a DevInst, and A has none in the file either. Adding numbers
         // them both, A with 2 and the new one with 3, and A's new line goes ahead of the closing
         // note.
         DeviceNode node;
         node.instanceId = u"B";
         return AddOrReplaceDevice(node);
       },
       "[Device]\nInstanceId=A\nDevInst=2\n# end\n\n[Device]\nInstanceId=B\nDevInst=3\nSetupClass=\nProblem=0\nPresent=1\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedMachineRoot root;
    ASSERT_TRUE(WriteFileAtomically(DevicesFile("devices.txt"), c.before));
    ASSERT_TRUE(c.change());
    // The whole file is compared, so a lost note or a changed line end fails the case as surely as
    // a wrong value.
    EXPECT_EQ(ReadHostFile(DevicesFile("devices.txt")), c.after);
  }
}

TEST(DeviceFiles, ATreeValueThatDoesNotReadIsRefusedAndNothingIsWritten) {
  struct Case {
    const char* file;
    std::string text;
    const char* line;  // as the refusal names it
  };
  const Case cases[] = {
      {"devices.txt", "\n[Device]\nPresent=1\n", "devices.txt line 2 cannot be read, so the machine's state was left as "
                                                 "it is: \\[Device\\]"},
      {"devices.txt", "[Device]\nInstanceId=A\nDevInst=two\n", "line 3 cannot be read"},
      {"devices.txt", "[Device]\nInstanceId=A\nProblem=-1\n", "line 3 cannot be read"},
      {"devices.txt", "[Device]\nInstanceId=A\nPresent=yes\n", "line 3 cannot be read"},
      // The second interface is the one without its blank.
      {"hardware.txt", "[Device]\nInstanceId=A\nInterface={G} \\\\?\\usb#1\ninterface={G}\n", "hardware.txt line 4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ScopedMachineRoot root;
    ASSERT_TRUE(WriteFileAtomically(DevicesFile(c.file), c.text));
    // The refusal ends the process, so the command runs as a death test. The text is matched
    // against the process's own stderr, not the stream that SimPrinter drops, and c.line is a
    // regular expression, hence the escaped brackets in the first case.
    EXPECT_EXIT(SimPrinter({"plug", "D471", "004D"}), ::testing::ExitedWithCode(2), c.line);
    EXPECT_EQ(ReadHostFile(DevicesFile(c.file)), c.text);
  }
}

TEST(DeviceFiles, ThePrintersSettingsChangeOnlyTheirOwnLines) {
  struct Case {
    const char* what;
    std::string before;
    std::vector<std::string> command;
    std::string after;
  };
  // Of a setting given twice, the first line is the one read and changed, and it keeps its
  // spelling: apname=First becomes apname=Third. Network is a list, so setting it adds a line
  // after its last entry, here ahead of Note. A file whose last line has no line end gets one
  // before anything is appended. A reset empties StationSsid but keeps its line.
  const Case cases[] = {
      {"a person's file: CR LF, a note, a section line, keys in another case, a key twice",
       "; lab printer\r\n[Settings]\r\nstationpassword=secret\r\nMyNote=\r\nApName=First\r\nApName=Second\r\n",
       {"set", "P1", "Busy=1"},
       "; lab printer\r\n[Settings]\r\nstationpassword=secret\r\nMyNote=\r\nApName=First\r\nApName=Second\r\n"
       "Busy=1\r\n"},
      {"the first of two lines is the setting", "apname=First\n# x\nApName=Second\n", {"set", "P1", "ApName=Third"},
       "apname=Third\n# x\nApName=Second\n"},
      {"a list's entry goes after its last one", "Network=A\n# mid\nnetwork=B\nNote=x\n", {"set", "P1", "Network=C"},
       "Network=A\n# mid\nnetwork=B\nNetwork=C\nNote=x\n"},
      {"a cleared list takes its lines", "Network=A\n# mid\nnetwork=B\nBusy=1\n", {"clear", "P1", "networks"},
       "# mid\nBusy=1\n"},
      {"a last line without its line end", "Busy=0", {"set", "P1", "Busy=1", "StationSsid=Home"},
       "Busy=1\nStationSsid=Home\n"},
      {"nothing changed, nothing written", "Busy=1\r\n#\r\n", {"set", "P1", "Busy=1"}, "Busy=1\r\n#\r\n"},
      {"a reset keeps what the printer does not read", "StationSsid=Home\n# lab\nColour=blue\n", {"reset", "P1"},
       "StationSsid=\n# lab\nColour=blue\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedMachineRoot root;
    const fs::path file = *SimPrinterStatePath(u"P1");
    ASSERT_TRUE(WriteFileAtomically(file, c.before));
    // Success is expected even when the setting already has the value asked for and the file is
    // left alone.
    ASSERT_EQ(SimPrinter(c.command), 0);
    EXPECT_EQ(ReadHostFile(file), c.after);
  }
  // A printer without a file gets one only once its state changes.
  {
    // Busy=0 is what a printer without a file already has, so the first command has nothing to
    // save; Busy=1 differs and creates the file.
    ScopedMachineRoot root;
    ASSERT_EQ(SimPrinter({"set", "P1", "Busy=0"}), 0);
    EXPECT_FALSE(fs::exists(*SimPrinterStatePath(u"P1")));
    ASSERT_EQ(SimPrinter({"set", "P1", "Busy=1"}), 0);
    // A new file has no lines of a person's to preserve, so it must equal the full text generated
    // from the state it loads as.
    EXPECT_EQ(ReadHostFile(*SimPrinterStatePath(u"P1")), SimPrinterText(LoadSimPrinter(u"P1")));
  }
  // What the person's file reads as.
  ScopedMachineRoot root;
  // Reads the first case's text as it stood before the command: the lower-case stationpassword is
  // recognised, and the first of the two ApName lines counts.
  ASSERT_TRUE(WriteFileAtomically(*SimPrinterStatePath(u"P1"), cases[0].before));
  const SimPrinterState state = LoadSimPrinter(u"P1");
  EXPECT_EQ(state.stationPassword, "secret");
  EXPECT_EQ(state.apName, "First");
}

TEST(DeviceFiles, APrintersListEntryThatDoesNotReadIsNamedByItsOwnLine) {
  const SimPrinterRead read = ReadSimPrinterText("Busy=1\nScript=late:5\nBUSY=x\nscript=late:y\n");
  ASSERT_TRUE(read.unreadable);
  EXPECT_EQ(read.unreadable->number, 4u);
  EXPECT_EQ(read.unreadable->text, "script=late:y");
}

}  // namespace
