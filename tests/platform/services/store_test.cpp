// The services' file as a person may have edited it: a change writes back
// only what it changed, and a value that does not read is refused.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/win/services/services.h"
#include "platform/win/services/sim/services_sim.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/sim/machine.h"
#include "platform/win/sim/testing.h"

namespace {

// The path is worked out on each call, so it follows the machine root in force at that moment;
// call it after the test has set up its root.
std::filesystem::path StoreFile() {
  return *MapOrCreateWindowsFolder(u"C:\\Windows\\System32\\config") / "services.txt";
}

// Sets just the name and start type. The other fields keep their defaults, which the appended
// "New" section below spells out: State=1, Script=0 0 0 0, PendingSince=0.
ServiceRecord Service(const char16_t* name, DWORD startType) {
  ServiceRecord s;
  s.name = name;
  s.startType = startType;
  return s;
}

TEST(ServicesStore, AChangeWritesBackOnlyWhatItChanged) {
  // The change runs on a file holding "before", and the whole text is then compared. In the boot
  // cases only State goes from 1 (stopped) to 4 (running); fields missing from the file are not
  // added.
  struct Case {
    const char* what;
    std::string before;
    std::function<void()> change;
    std::string after;
  };
  const Case cases[] = {
      {"a section in lower case, a key the store does not know, a number left out",
       "[service]\nname=Spooler\nDescription=prints\nStartType=2\nState=1\n",
       [] { BootServices(); }, "[service]\nname=Spooler\nDescription=prints\nStartType=2\nState=4\n"},
      {"a service replaced keeps its place and its other lines; a new one goes at the end",
       "# services\n[Service]\nName=Lab\nStartType=3\nNote=mine\n\n[Service]\nName=Spooler\nStartType=2\nState=4\n",
       [] {
         // LAB matches the existing Lab without regard to case, so its section is updated in
         // place: the name's spelling changes and StartType goes from 3 to 4 (disabled), while
         // Note stays.
         PutService(Service(u"LAB", SERVICE_DISABLED));
         PutService(Service(u"New", SERVICE_DEMAND_START));
       },
       "# services\n[Service]\nName=LAB\nStartType=4\nNote=mine\n\n[Service]\nName=Spooler\nStartType=2\nState=4\n"
       "\n[Service]\nName=New\nDisplayName=\nStartType=3\nState=1\nDependsOn=\nScript=0 0 0 0\nPendingSince=0\n\n"},
      {"a byte-order mark is nothing before the first service and stays",
       "\xEF\xBB\xBF[Service]\nName=Spooler\nStartType=2\nState=1\n", [] { BootServices(); },
       "\xEF\xBB\xBF[Service]\nName=Spooler\nStartType=2\nState=4\n"},
      {"a new value that starts with a blank goes straight after the =",
       "[Service]\nName = Lab\nDisplayName = Old\nStartType = 3\n",
       [] {
         ServiceRecord lab = Service(u"Lab", SERVICE_DEMAND_START);
         // The rewritten line also loses the blank before its =, while the untouched lines around
         // it keep theirs.
         lab.displayName = u" Lead";
         PutService(lab);
       },
       "[Service]\nName = Lab\nDisplayName= Lead\nStartType = 3\n"},
      {"an indented header and blanks around = read as meant",
       "[Service]\nName=Lab\nStartType=3\n  [Service]\nName = Spooler\nStartType = 2\nState = 1\n",
       [] { BootServices(); }, "[Service]\nName=Lab\nStartType=3\n  [Service]\nName = Spooler\nStartType = 2\nState = 4\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedMachineRoot root;
    ASSERT_TRUE(WriteFileAtomically(StoreFile(), c.before));
    c.change();
    EXPECT_EQ(ReadHostFile(StoreFile()), c.after);
  }
}

TEST(ServicesStore, AValueThatDoesNotReadIsRefusedAndNothingIsWritten) {
  // The values fail for different reasons: a word for a number, a start type above 4, an unknown
  // state, a Script with two or five numbers instead of four, and a negative time. A section
  // without a name is reported at its header line.
  const struct {
    std::string text;
    const char* refusal;
  } cases[] = {
      {"[Service]\nName=Spooler\nStartType=automatic\n",
       "services.txt line 3 cannot be read, so the machine's state was left as it is: StartType=automatic\n"},
      {"[Service]\nName=Spooler\nStartType=5\n", "line 3 cannot be read"},
      {"[Service]\nName=Spooler\nState=9\n", "line 3 cannot be read"},
      {"[Service]\nName=Spooler\nScript=100 200\n", "line 3 cannot be read"},
      {"[Service]\nName=Spooler\nScript=100 200 0 0 1\n", "line 3 cannot be read"},
      {"[Service]\nName=Spooler\nPendingSince=-1\n", "line 3 cannot be read"},
      {"\n[Service]\nDisplayName=No name\n", "line 2 cannot be read, so the machine's state was left as it is: "
                                             "\\[Service\\]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ScopedMachineRoot root;
    ASSERT_TRUE(WriteFileAtomically(StoreFile(), c.text));
    // The refusal ends the process with code 2, so it runs in a child process. The expected text
    // is a regular expression matched against stderr, hence the escaped brackets in the last case.
    EXPECT_EXIT(BootServices(), ::testing::ExitedWithCode(2), c.refusal);
    EXPECT_EQ(ReadHostFile(StoreFile()), c.text);
  }
}

}  // namespace
