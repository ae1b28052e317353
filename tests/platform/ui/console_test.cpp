/*
 * Runs dialogs and message boxes on a text console and compares what it prints and what the dialog
 * ends up with. A console reads its lines through a callback, here mostly fed from a string
 * stream, and writes to the fixture's out stream. Run installs the console as the UI host and then
 * opens the dialog modally, so the script's lines act as the user until the dialog closes or the
 * lines run out. Other tests call ExecuteCommand, RunModal or ShowMessageBox directly, where the
 * dialog must be prepared first or no dialog loop is wanted.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/ui/sim/console.h"
#include "platform/ui/message_box.h"
#include "platform/ui/sim/testing.h"
#include "platform/win/sim/clock.h"
#include "tests/platform/ui/support/test_dialog.h"

namespace {

class ConsoleTest : public testing::Test {
 protected:
  // The reset comes first, so that windows and resources of an earlier test are gone before the
  // templates are registered; a TestDialog cannot be created without them.
  void SetUp() override {
    ResetUiForTesting();
    RegisterProgramResources(kTestResources);
  }
  void TearDown() override { ResetUiForTesting(); }

  // Runs the test dialog on a script and answers the transcript.
  std::string Run(const std::string& script, TestDialog& dialog) {
    std::istringstream in(script);
    // With true as its last argument the console repeats each command after "> " in the
    // transcript; the tests that pass false expect output without such lines.
    ConsoleHost console([&in](std::string& line) { return static_cast<bool>(std::getline(in, line)); }, out, true);
    // The console must be installed before DoModal, which hands the dialog to the current host.
    ScopedUiHost scoped(console);
    result = static_cast<int>(dialog.DoModal());
    return out.str();
  }

  // Gathers the output of all consoles a test makes on it, since nothing clears it between them.
  std::ostringstream out;
  int result = 0;
};

TEST_F(ConsoleTest, ShowsVisibleControlsWithTheirStates) {
  TestDialog dialog;
  ASSERT_TRUE(dialog.Create());
  dialog.list->SetCurSel(1);
  dialog.show->SetCheck(BST_CHECKED);
  // Control 23 is hidden and so has no line. The password edit holds "start", which appears as
  // five stars, and the asterisk in the list marks the selected item.
  const std::string expected =
      "== Test dialog ==\n"
      "[10]    label     \"Plain label\"\n"
      "[11]    label     \"Notifying label\"\n"
      "[12]    edit      \"\"\n"
      "[13]    edit      \"*****\"\n"
      "[14]    checkbox  [x] \"Show\"\n"
      "[15]    radio     [ ] \"A\"\n"
      "[16]    radio     [ ] \"B\"\n"
      "[17]    radio     [ ] \"C\"\n"
      "[18]    list      \"beta\"  items: 0=\"alpha\" *1=\"beta\"\n"
      "[19]    address   (blank)\n"
      "[20]    listview \n"
      "[21]    progress  0 of 0..100\n"
      "[22]    button    \"Apply\"\n"
      "[24]    edit      \"fixed\" (read-only)  (disabled)\n"
      "[2]     button    \"Cancel\"\n";
  EXPECT_EQ(DescribeDialog(dialog), expected);
}

TEST_F(ConsoleTest, CommandsFromAScriptDriveTheDialog) {
  TestDialog dialog;
  // The script mixes commands that work with ones that must fail. The failing ones may only add a
  // line to the transcript, and the commands after them still run.
  std::string transcript = Run(
      "type 12 hello world\n"
      "type 13 \"my secret\"\n"
      "select 18 beta\n"
      "select 18 0\n"
      "check 14\n"
      "click 15\n"
      "type 19 10.0.0.7\n"
      "click 24\n"
      "click 23\n"
      "bogus\n"
      "wait 5\n"
      "enter\n"
      "escape\n",
      dialog);
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(dialog.GetDlgItemTextW(kName), u"hello world");
  EXPECT_EQ(dialog.nameTexts, std::vector<std::u16string>{u"hello world"}) << "a typed text is one change";
  EXPECT_EQ(dialog.list->GetCurSel(), 0);
  EXPECT_EQ(dialog.show->GetCheck(), BST_CHECKED);
  EXPECT_EQ(dialog.GetDlgItemTextW(kAddress), u"10.0.0.7");
  // Both selects notify, by text as "list 1" and by index as "list 0". Neither refused click left
  // an event, and Enter pressed the default button, which gives "apply".
  EXPECT_EQ(dialog.events,
            (std::vector<std::string>{"init", "list 1", "list 0", "radio A", "apply"}));
  EXPECT_NE(transcript.find("> click 24\ncontrol 24 is disabled\n"), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("control 23 is hidden\n"), std::string::npos);
  EXPECT_EQ(dialog.GetDlgItemTextW(kSecret), u"my secret");
  // Nine stars stand for the nine characters of my secret: the surrounding quotes are dropped
  // before the text is masked.
  EXPECT_NE(transcript.find("> type 13 *********\n"), std::string::npos) << "a password is echoed masked";
  // Searches the whole transcript, so it covers the dialog listings as well as the repeated
  // command.
  EXPECT_EQ(transcript.find("secret"), std::string::npos);
  EXPECT_NE(transcript.find("unknown command"), std::string::npos);
  EXPECT_NE(transcript.find("[12]    edit      \"hello world\"\n"), std::string::npos);
  EXPECT_NE(transcript.find("== closed: Test dialog ==\n"), std::string::npos);
  // A label's new text is shown as it is set, before the dialog is listed again.
  EXPECT_NE(transcript.find("> enter\n~ [10]    label     \"Applied\"\n== Test dialog ==\n"), std::string::npos)
      << transcript;
}

// "type" drops one pair of quotes around its text, so that a text may be
// empty or begin and end with spaces; a text in quotes of its own takes one
// more pair.
TEST_F(ConsoleTest, TypeDropsOnePairOfSurroundingQuotes) {
  // A lone quote has no partner and stays, and a text that merely ends in a quote is left alone.
  // In the first case the outer pair goes and the inner pair is typed.
  const std::pair<const char*, std::u16string> cases[] = {
      {"type 12 \"\"quoted\"\"", u"\"quoted\""},
      {"type 12 \"quoted\"", u"quoted"},
      {"type 12 \" x \"", u" x "},
      {"type 12 \"\"", u""},
      {"type 12 \"", u"\""},
      {"type 12 say \"hi\"", u"say \"hi\""},
  };
  for (const auto& [line, typed] : cases) {
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create());
    // A start text makes the empty case mean something: the edit must really have been cleared.
    dialog.SetDlgItemTextW(kName, u"before");
    std::ostringstream transcript;
    // The command is handed straight to ExecuteCommand, so the reader has nothing to give and
    // reports the end of the input.
    ConsoleHost console([](std::string&) { return false; }, transcript, false);
    console.ExecuteCommand(dialog, line);
    EXPECT_EQ(dialog.GetDlgItemTextW(kName), typed) << line;
  }
}

// A number beyond what its command takes is refused in one line, never
// wrapped into another: 4294967298 would be control 2 (Cancel), 4294967312
// system command 16 (the child dialog), 4294967295 ms a wait of 49.7 days.
TEST_F(ConsoleTest, NumbersBeyondTheirRangeAreRefused) {
  // Must be in place before the script runs: it records the accepted wait of 3600000 ms, a full
  // hour, without spending that time.
  VirtualClock clock;
  TestDialog dialog;
  std::string transcript = Run(
      "click 4294967298\n"
      "sysmenu 4294967312\n"
      "wait 4294967295\n"
      "wait 3600001\n"
      "wait 3600000\n"
      "type 2147483648 text\n"
      "click 99999999999999999999999\n"
      "click 2abc\n"
      "click -2\n"
      "escape\n",
      dialog);
  // No click, typed text or child dialog got through; an accepted "click 4294967298" would have
  // closed the dialog before the later lines were read.
  EXPECT_EQ(dialog.events, std::vector<std::string>{"init"});
  EXPECT_EQ(dialog.childResult, 0);
  EXPECT_EQ(clock.Sleeps(), std::vector<DWORD>{3600000});
  // Digits alone get the range message with the number quoted as it was typed, even at 23 digits,
  // which no 64-bit integer holds. "2abc" and "-2" do not count as numbers and get the general
  // message.
  const char* refusals[] = {
      "> click 4294967298\nclick takes a number from 0 to 2147483647, not 4294967298\n== Test dialog ==",
      "> sysmenu 4294967312\nsysmenu takes a number from 0 to 4294967295, not 4294967312\n== Test dialog ==",
      "> wait 4294967295\nwait takes a number from 0 to 3600000, not 4294967295\n== Test dialog ==",
      "> wait 3600001\nwait takes a number from 0 to 3600000, not 3600001\n== Test dialog ==",
      "> type 2147483648 text\ntype takes a number from 0 to 2147483647, not 2147483648\n== Test dialog ==",
      "> click 99999999999999999999999\nclick takes a number from 0 to 2147483647, not 99999999999999999999999\n",
      "> click 2abc\nunknown command or missing number; type help\n== Test dialog ==",
      "> click -2\nunknown command or missing number; type help\n== Test dialog ==",
  };
  for (const char* refusal : refusals) EXPECT_NE(transcript.find(refusal), std::string::npos) << refusal << transcript;
  EXPECT_EQ(result, IDCANCEL);
}

TEST_F(ConsoleTest, ListViewRowsAreCheckedByTextOrIndex) {
  TestDialog dialog;
  ASSERT_TRUE(dialog.Create());
  // GetDlgItem answers a general window, so the cast both reaches the list's own methods and
  // checks that the template made a list.
  auto* rows = dynamic_cast<CListCtrl*>(dialog.GetDlgItem(kRows));
  ASSERT_NE(rows, nullptr);
  rows->SetExtendedStyle(LVS_EX_CHECKBOXES);
  rows->InsertColumn(0, u"Name");
  rows->InsertColumn(1, u"Entry");
  // All rows share the same first column, so only the text in column 1 can tell them apart.
  // InsertItem answers the new row's index, which SetItemText then needs.
  for (const char16_t* entry : {u"a(10.0.0.5)", u"b(10.0.0.6)", u"c(10.0.0.7)"}) {
    rows->SetItemText(rows->InsertItem(rows->GetItemCount(), u"D4710LW"), 1, entry);
  }
  std::istringstream in("check 20 b(10.0.0.6)\ncheck 20 2\nuncheck 20 2\ncheck 20 9\nescape\n");
  ConsoleHost console([&in](std::string& line) { return static_cast<bool>(std::getline(in, line)); }, out, true);
  // Run is no use here because the rows must be filled before the loop starts; the dialog already
  // exists and is passed to the console directly.
  console.RunModal(dialog);
  const std::string transcript = out.str();
  EXPECT_FALSE(rows->GetCheck(0));
  EXPECT_TRUE(rows->GetCheck(1));
  // Row 2 was checked and then unchecked by index, while row 1 was found by its text and keeps its
  // check.
  EXPECT_FALSE(rows->GetCheck(2));
  EXPECT_NE(transcript.find("[20]    listview  \"Name\" \"Entry\"\n"
                            "           0: [ ] \"D4710LW\" \"a(10.0.0.5)\"\n"
                            "           1: [x] \"D4710LW\" \"b(10.0.0.6)\"\n"),
            std::string::npos)
      << transcript;
  EXPECT_NE(transcript.find("> check 20 9\ncontrol 20 does not take that\n"), std::string::npos) << transcript;
}

TEST_F(ConsoleTest, MessageBoxesShowTheirTextAndReadTheAnswer) {
  TestDialog dialog;
  ASSERT_TRUE(dialog.Create());
  // The first box uses up two lines, since "maybe" is no button and the question is put again. The
  // empty third line is left for the second box.
  std::istringstream in("maybe\nno\n\n");
  ConsoleHost console([&in](std::string& line) { return static_cast<bool>(std::getline(in, line)); }, out, false);
  MessageBoxCall call{nullptr, u"Line one\nLine two", u"Warning", MB_YESNOCANCEL};
  EXPECT_EQ(console.ShowMessageBox(call), IDNO);
  // The default button stands in brackets. After a wrong answer only the hint and the prompt are
  // printed, not the whole box again.
  EXPECT_EQ(out.str(),
            "+-- message: Warning\n| Line one\n| Line two\n+-- [yes] no cancel\n? "
            "answer one of the buttons shown\n? ");
  EXPECT_EQ(console.ShowMessageBox(call), IDYES) << "an empty line takes the default";
}

// Nobody answers at the end of the input: a box takes the choice that does
// nothing asked, whatever its default button. "y" and "n" answer yes and no,
// in either case, as the words do.
TEST_F(ConsoleTest, AtTheEndOfTheInputABoxTakesItsSafeAnswer) {
  struct Case {
    UINT type;
    int safe;
  };
  const Case cases[] = {
      {MB_YESNOCANCEL, IDCANCEL}, {MB_YESNO, IDNO},         {MB_OKCANCEL, IDCANCEL},
      {MB_RETRYCANCEL, IDCANCEL}, {MB_ABORTRETRYIGNORE, IDABORT}, {MB_OK, IDOK},
  };
  for (const Case& c : cases) {
    std::istringstream in("");
    ConsoleHost console([&in](std::string& line) { return static_cast<bool>(std::getline(in, line)); }, out, false);
    // Moves the default across the buttons, 0 being the first one, to show that the answer at the
    // end of the input does not follow it.
    for (UINT defaultButton : {0u, static_cast<UINT>(MB_DEFBUTTON2), static_cast<UINT>(MB_DEFBUTTON3)}) {
      MessageBoxCall call{nullptr, u"Proceed?", u"Question", c.type | defaultButton};
      EXPECT_EQ(console.ShowMessageBox(call), c.safe) << c.type << " " << defaultButton;
    }
  }
  std::istringstream in("y\nn\nyes\nY\nN\nYes\nNO\nnO\n");
  ConsoleHost console([&in](std::string& line) { return static_cast<bool>(std::getline(in, line)); }, out, false);
  // With No as the default, a Yes can only come from the line that was read.
  MessageBoxCall call{nullptr, u"Proceed?", u"Question", MB_YESNO | MB_DEFBUTTON2};
  // Eight boxes read the eight lines in order, one line each; a refused line would shift all later
  // answers.
  for (int answer : {IDYES, IDNO, IDYES, IDYES, IDNO, IDYES, IDNO, IDNO}) EXPECT_EQ(console.ShowMessageBox(call), answer);
  EXPECT_EQ(out.str().find("answer one of the buttons shown"), std::string::npos) << out.str();
}

TEST_F(ConsoleTest, TheEndOfTheInputCancelsEveryOpenDialog) {
  TestDialog dialog;
  // System command 16 opens the child from inside the parent's loop and then the input ends. The
  // child is cancelled first, and the parent meets the same end when control returns to it.
  std::string transcript = Run("sysmenu 16\n", dialog);
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(dialog.childResult, IDCANCEL);
  EXPECT_NE(transcript.find("== Child ==\n[1]     button    \"OK\"\n"), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("== closed: Child ==\n"), std::string::npos);
}

}  // namespace
