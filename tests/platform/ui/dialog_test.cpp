/*
 * Exercises the dialog classes without a real screen, from single controls up to nested modal
 * dialogs. DialogTest creates its dialog in SetUp and acts on it in two ways: through helpers such
 * as ClickControl and TypeText, which stand for the user and may be refused, and through the
 * program's own calls, which are not bound by the same rules. The dialog logs notifications in
 * events and nameTexts, so many checks are about which actions notify. ModalTest leaves the dialog
 * closed, because there a scripted host must be installed before DoModal runs.
 */
#include <gtest/gtest.h>

#include "platform/win/clock.h"
#include "platform/win/sim/clock.h"

#include "platform/ui/app.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/sim/host.h"
#include "platform/ui/sim/input.h"
#include "platform/ui/sim/scripted_host.h"
#include "platform/ui/sim/testing.h"
#include "tests/platform/ui/support/test_dialog.h"

namespace {

class DialogTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetUiForTesting();
    RegisterProgramResources(kTestResources);
    // The templates must be registered before this call. Creating the dialog logs "init", which is
    // why the events expected below begin with it.
    ASSERT_TRUE(dialog.Create());
  }
  void TearDown() override { ResetUiForTesting(); }

  // Finds a control by id as the wanted type. A missing control or a wrong type is reported and
  // then dereferenced all the same, so ask just for controls the template has.
  template <class T>
  T& Item(int id) {
    auto* control = dynamic_cast<T*>(dialog.GetDlgItem(id));
    EXPECT_NE(control, nullptr) << id;
    return *control;
  }

  TestDialog dialog;
};

TEST_F(DialogTest, TheTemplateMakesEachControlWithItsStartState) {
  EXPECT_EQ(dialog.GetWindowTextW(), u"Test dialog");
  EXPECT_EQ(dialog.events, std::vector<std::string>{"init"});
  // The dialog's own member pointers must lead to the same objects as a search by id, not to
  // copies.
  EXPECT_EQ(dialog.list, &Item<CComboBox>(kList));
  EXPECT_EQ(dialog.show, &Item<CButton>(kShow));
  EXPECT_EQ(dialog.list->GetCount(), 2);
  EXPECT_EQ(dialog.list->GetCurSel(), CB_ERR);
  EXPECT_EQ(Item<CEdit>(kSecret).GetPasswordChar(), u'*');
  EXPECT_EQ(Item<CEdit>(kSecret).GetWindowTextW(), u"start");
  EXPECT_TRUE(Item<CEdit>(kLocked).IsReadOnly());
  EXPECT_FALSE(Item<CEdit>(kLocked).IsWindowEnabled());
  EXPECT_FALSE(Item<CButton>(kHiddenButton).IsWindowVisible());
  EXPECT_TRUE(Item<CIPAddressCtrl>(kAddress).IsBlank());
  EXPECT_NE(dialog.GetSystemMenu(FALSE), nullptr);
  EXPECT_EQ(dialog.GetDefID(), kApply);
}

TEST_F(DialogTest, ControlTextsByTheDialogsHandleAreCutToTheBuffer) {
  const HWND hwnd = dialog.GetSafeHwnd();
  EXPECT_EQ(GetDlgItem(hwnd, kLabel), dialog.GetDlgItem(kLabel)->GetSafeHwnd());
  EXPECT_EQ(GetDlgItem(hwnd, 999), nullptr);
  // Filled with x, so that the terminator written by the failed call below can be seen.
  WCHAR text[6] = {u'x', u'x', u'x', u'x', u'x', u'x'};
  // Six units take five characters and the terminator, so "Plain label" is cut to "Plain"; the
  // result counts the characters without the terminator.
  EXPECT_EQ(GetDlgItemTextW(hwnd, kLabel, text, 6), 5u);
  EXPECT_EQ(std::u16string(text), u"Plain");
  EXPECT_EQ(GetDlgItemTextW(hwnd, 999, text, 6), 0u);
  EXPECT_EQ(text[0], u'\0');
  EXPECT_TRUE(SetDlgItemTextW(hwnd, kLabel, u"New"));
  EXPECT_EQ(dialog.GetDlgItemTextW(kLabel), u"New");
  EXPECT_FALSE(SetDlgItemTextW(hwnd, 999, u"New"));
  EXPECT_EQ(GetDlgItem(dialog.GetDlgItem(kLabel)->GetSafeHwnd(), kLabel), nullptr) << "a control is no dialog";
}

TEST_F(DialogTest, UserActionsReachOnlyShownEnabledControls) {
  EXPECT_EQ(ClickControl(dialog, 999), InputResult::NoSuchControl);
  EXPECT_EQ(ClickControl(dialog, kHiddenButton), InputResult::Hidden);
  EXPECT_EQ(TypeText(dialog, kLocked, u"x"), InputResult::Disabled);
  // The disabled state is reported before the read-only one, so the edit must be enabled to get at
  // the second refusal.
  Item<CEdit>(kLocked).EnableWindow(TRUE);
  EXPECT_EQ(TypeText(dialog, kLocked, u"x"), InputResult::ReadOnly);
  // This label does not notify and so cannot be clicked, unlike kNotifyLabel below.
  EXPECT_EQ(ClickControl(dialog, kLabel), InputResult::NotApplicable);
  dialog.GetDlgItem(kApply)->EnableWindow(FALSE);
  EXPECT_EQ(ClickControl(dialog, kApply), InputResult::Disabled);
  // None of the refused actions reached the dialog.
  EXPECT_EQ(dialog.events, std::vector<std::string>{"init"});

  dialog.GetDlgItem(kApply)->EnableWindow(TRUE);
  EXPECT_EQ(ClickControl(dialog, kApply), InputResult::Done);
  EXPECT_EQ(ClickControl(dialog, kNotifyLabel), InputResult::Done);
  EXPECT_EQ(dialog.events, (std::vector<std::string>{"init", "apply", "label"}));
}

TEST_F(DialogTest, RadioButtonsClearTheirGroupAndCheckBoxesToggle) {
  // C is checked first, so that the clicks on A and B after it can show whether they clear it.
  ClickControl(dialog, kRadioC);
  ClickControl(dialog, kRadioA);
  EXPECT_EQ(dialog.IsDlgButtonChecked(kRadioA), BST_CHECKED);
  ClickControl(dialog, kRadioB);
  EXPECT_EQ(dialog.IsDlgButtonChecked(kRadioA), BST_UNCHECKED);
  EXPECT_EQ(dialog.IsDlgButtonChecked(kRadioB), BST_CHECKED);
  EXPECT_EQ(dialog.IsDlgButtonChecked(kRadioC), BST_CHECKED) << "C starts a group of its own";
  // The later click on B logged nothing, so the last event is still the one from A.
  EXPECT_EQ(dialog.events.back(), "radio A");

  // From the program, a check changes that button only; CheckRadioButton
  // clears a range and may check a button outside it.
  dialog.CheckDlgButton(kRadioA, BST_CHECKED);
  EXPECT_EQ(dialog.IsDlgButtonChecked(kRadioB), BST_CHECKED);
  dialog.CheckRadioButton(kRadioA, kRadioB, kRadioC);
  EXPECT_EQ(dialog.IsDlgButtonChecked(kRadioA), BST_UNCHECKED);
  EXPECT_EQ(dialog.IsDlgButtonChecked(kRadioB), BST_UNCHECKED);

  EXPECT_EQ(SetChecked(dialog, kShow, true), InputResult::Done);
  // SetChecked asks for a state and does not toggle: the second call leaves the box checked, while
  // the click below turns it over.
  EXPECT_EQ(SetChecked(dialog, kShow, true), InputResult::Done);
  EXPECT_EQ(dialog.show->GetCheck(), BST_CHECKED);
  ClickControl(dialog, kShow);
  EXPECT_EQ(dialog.show->GetCheck(), BST_UNCHECKED);
  EXPECT_EQ(SetChecked(dialog, kApply, true), InputResult::NotApplicable);
}

TEST_F(DialogTest, TypingChangesTheEditOneCharacterAtATimeWithinItsLimit) {
  Item<CEdit>(kName).SetLimitText(4);
  EXPECT_EQ(TypeText(dialog, kName, u"abcdef"), InputResult::Done);
  // The fifth and sixth characters change nothing and so do not notify, though the typing as a
  // whole is reported as done.
  EXPECT_EQ(dialog.nameTexts, (std::vector<std::u16string>{u"a", u"ab", u"abc", u"abcd"}));
  EXPECT_EQ(dialog.GetFocusedChild(), dialog.GetDlgItem(kName));

  // Typing again clears first; the program's own text ignores the limit but
  // still notifies.
  dialog.nameTexts.clear();
  TypeText(dialog, kName, u"z");
  dialog.SetDlgItemTextW(kName, u"longer than four");
  // The empty text is the clearing step before "z". The last text has 16 characters and is kept
  // whole despite the limit of 4.
  EXPECT_EQ(dialog.nameTexts, (std::vector<std::u16string>{u"", u"z", u"longer than four"}));
}

TEST_F(DialogTest, APasteReplacesTheTextInOneChangeWithinTheLimit) {
  Item<CEdit>(kName).SetLimitText(4);
  TypeText(dialog, kName, u"xy");
  dialog.nameTexts.clear();
  EXPECT_EQ(PasteText(dialog, kName, u"abcdef"), InputResult::Done);
  // Cut to four characters and reported once; unlike typing, a paste shows no empty text in
  // between.
  EXPECT_EQ(dialog.nameTexts, std::vector<std::u16string>{u"abcd"});
  EXPECT_EQ(PasteText(dialog, kLocked, u"x"), InputResult::Disabled);
}

TEST_F(DialogTest, ListSelectionNotifiesOnlyWhenTheUserSelects) {
  dialog.list->SetCurSel(1);
  EXPECT_EQ(dialog.list->GetWindowTextW(), u"beta");
  // Still just "init": a selection made by the program does not notify.
  EXPECT_EQ(dialog.events.size(), 1u);
  EXPECT_EQ(SelectItem(dialog, kList, 0), InputResult::Done);
  // The list has two items, so index 2 is one past the end.
  EXPECT_EQ(SelectItem(dialog, kList, 2), InputResult::NotApplicable);
  EXPECT_EQ(dialog.events.back(), "list 0");

  dialog.list->InsertString(0, u"first");
  // The selection follows its item: "alpha" was at 0 and moves to 1 when "first" goes in before
  // it. Deleting it then leaves nothing selected.
  EXPECT_EQ(dialog.list->GetCurSel(), 1);
  dialog.list->DeleteString(1);
  EXPECT_EQ(dialog.list->GetCurSel(), CB_ERR);
  EXPECT_EQ(dialog.list->GetWindowTextW(), u"");
  // A start of -1 searches from the top; after the deletion "beta" is the second of two items.
  EXPECT_EQ(dialog.list->FindStringExact(-1, u"beta"), 1);
  dialog.list->ResetContent();
  EXPECT_EQ(dialog.list->GetCount(), 0);
}

TEST_F(DialogTest, AddressControlKeepsFourFieldsThatMayBeBlank) {
  auto& ip = Item<CIPAddressCtrl>(kAddress);
  struct Case {
    std::u16string typed;
    InputResult result;
    std::u16string text;
    int filled;
  };
  // In "10..300." the second and fourth fields are blank and 300 is held to 255, so two fields are
  // filled. Five fields or a letter refuse the whole text, and four blank fields read as an empty
  // text, not as three dots.
  const Case cases[] = {
      {u"192.168.0.1", InputResult::Done, u"192.168.0.1", 4},
      {u"10..300.", InputResult::Done, u"10..255.", 2},
      {u"10.0.0.", InputResult::Done, u"10.0.0.", 3},
      {u"", InputResult::Done, u"", 0},
      {u"1.2.3.4.5", InputResult::NotApplicable, u"", 0},
      {u"1.x.3.4", InputResult::NotApplicable, u"", 0},
  };
  for (const Case& c : cases) {
    // Without this, a refused text would leave the address of the case before it, not a blank
    // control.
    ip.ClearAddress();
    EXPECT_EQ(TypeText(dialog, kAddress, c.typed), c.result);
    BYTE f[4];
    EXPECT_EQ(ip.GetAddress(f[0], f[1], f[2], f[3]), c.filled);
    EXPECT_EQ(ip.GetWindowTextW(), c.text);
  }
  ip.SetAddress(1, 2, 3, 4);
  EXPECT_EQ(ip.GetWindowTextW(), u"1.2.3.4");
  // A text that is no address blanks the control when the program sets it.
  ip.SetWindowTextW(u"junk");
  EXPECT_TRUE(ip.IsBlank());
}

TEST_F(DialogTest, ReportListAndProgressBarKeepTheirState) {
  auto& rows = Item<CListCtrl>(kRows);
  rows.InsertColumn(0, u"Name");
  rows.InsertColumn(1, u"Address");
  EXPECT_EQ(rows.InsertItem(0, u"second"), 0);
  // Goes in before "second", which becomes row 1.
  EXPECT_EQ(rows.InsertItem(0, u"first"), 0);
  EXPECT_TRUE(rows.SetItemText(1, 1, u"10.0.0.2"));
  EXPECT_FALSE(rows.SetItemText(5, 1, u"x"));
  EXPECT_EQ(rows.GetItemText(1, 0), u"second");
  EXPECT_EQ(rows.GetItemText(1, 1), u"10.0.0.2");
  EXPECT_EQ(SelectItem(dialog, kRows, 1), InputResult::Done);
  EXPECT_EQ(dialog.events.back(), "rows");
  rows.DeleteItem(0);
  // Row 1 was selected; with row 0 gone the same row is now row 0, and the mark moves with it.
  EXPECT_EQ(rows.GetSelectionMark(), 0);
  rows.DeleteAllItems();
  EXPECT_EQ(rows.GetSelectionMark(), -1);

  auto& bar = Item<CProgressCtrl>(kBar);
  bar.SetRange32(0, 10);
  // SetPos answers the position before the call. The later 99 is held to the top of the range, 10.
  EXPECT_EQ(bar.SetPos(7), 0);
  bar.SetPos(99);
  EXPECT_EQ(bar.GetPos(), 10);
}

TEST_F(DialogTest, ListCheckBoxesAreTheUsersOnlyWhenTurnedOn) {
  auto& rows = Item<CListCtrl>(kRows);
  // Starts with ones, so that the zeros for left and top must have been written by the call.
  RECT client{1, 1, 1, 1};
  rows.GetClientRect(&client);
  EXPECT_EQ(client.left, 0);
  EXPECT_EQ(client.top, 0);
  EXPECT_EQ(client.right, 240);  // SIZE 240 90 in the template
  EXPECT_EQ(client.bottom, 90);
  Item<CButton>(kApply).GetClientRect(&client);
  EXPECT_EQ(client.right, 0) << "a control without a size has an empty client area";

  rows.InsertColumn(0, u"Name", LVCFMT_RIGHT, 120);
  // Inserted at 0, which pushes "Name" with its format and width to column 1.
  rows.InsertColumn(0, u"First");
  // The -1 values mark the fields as not filled; the mask in front selects which of them GetColumn
  // may write.
  LVCOLUMNW column{LVCF_FMT | LVCF_WIDTH, -1, -1};
  ASSERT_TRUE(rows.GetColumn(1, &column));
  EXPECT_EQ(column.fmt, LVCFMT_RIGHT);
  EXPECT_EQ(column.cx, 120);
  column = {LVCF_WIDTH, -1, -1};
  ASSERT_TRUE(rows.GetColumn(0, &column));
  EXPECT_EQ(column.fmt, -1) << "only what the mask names is filled";
  // This column was inserted without a width and still gets one above 0.
  EXPECT_GT(column.cx, 0);
  EXPECT_FALSE(rows.GetColumn(2, &column));

  rows.InsertItem(0, u"a");
  rows.InsertItem(1, u"b");
  EXPECT_EQ(SetItemChecked(dialog, kRows, 1, true), InputResult::NotApplicable) << "no boxes shown yet";
  // Answers the style before the call, which is 0.
  EXPECT_EQ(rows.SetExtendedStyle(LVS_EX_CHECKBOXES), 0u);
  // Leaves just the events of the check marks that follow. The second identical request is done
  // but changes nothing, and row 2 does not exist yet.
  dialog.events.clear();
  EXPECT_EQ(SetItemChecked(dialog, kRows, 1, true), InputResult::Done);
  EXPECT_EQ(SetItemChecked(dialog, kRows, 1, true), InputResult::Done);
  EXPECT_EQ(SetItemChecked(dialog, kRows, 2, true), InputResult::NotApplicable);
  EXPECT_EQ(dialog.events, std::vector<std::string>{"rows"}) << "only a change notifies";
  EXPECT_FALSE(rows.GetCheck(0));
  EXPECT_TRUE(rows.GetCheck(1));
  rows.InsertItem(0, u"new");
  // The row checked as 1 is now row 2, and the new row 0 starts unchecked.
  EXPECT_TRUE(rows.GetCheck(2)) << "a check stays with its row";
  EXPECT_TRUE(rows.SetCheck(0));
  // Three rows have the indexes 0 to 2, so 3 and -1 name no row.
  EXPECT_FALSE(rows.SetCheck(3));
  EXPECT_FALSE(rows.GetCheck(-1));
  rows.DeleteAllItems();
  rows.InsertItem(0, u"again");
  // The check marks went with the deleted rows; a new row 0 does not inherit the one set on the
  // old row 0.
  EXPECT_FALSE(rows.GetCheck(0));
}

TEST_F(DialogTest, EnterClicksTheDefaultButtonAndEscapeCancels) {
  PressEnter(dialog);
  EXPECT_EQ(dialog.events.back(), "apply");
  EXPECT_FALSE(dialog.IsEnded());
  PressEscape(dialog);
  EXPECT_TRUE(dialog.IsEnded());
  EXPECT_EQ(dialog.GetResult(), IDCANCEL);
  // Once the dialog has ended, input is refused before the control is even looked at.
  EXPECT_EQ(ClickControl(dialog, kApply), InputResult::NoDialog);
}

TEST_F(DialogTest, TimersFireForEveryPeriodThatEnds) {
  // Declared before the timers are set, so that they are made while the virtual time is in force.
  VirtualClock clock;
  dialog.SetTimer(1, 100);
  dialog.SetTimer(2, 250);
  AdvanceTimers(99);
  EXPECT_EQ(dialog.events.size(), 1u);
  // Brings the time to 300. Timer 1 is due at 100, 200 and 300 and timer 2 at 250, and they fire
  // in the order of their due times.
  AdvanceTimers(201);
  EXPECT_EQ(dialog.events, (std::vector<std::string>{"init", "timer 1", "timer 1", "timer 2", "timer 1"}));
  EXPECT_TRUE(dialog.KillTimer(1));
  EXPECT_FALSE(dialog.KillTimer(1));
  AdvanceTimers(1000);
  EXPECT_EQ(dialog.events.back(), "timer 2");
  // The further 1000 ms bring the time to 1300, so timer 2 fires at 500, 750, 1000 and 1250: four
  // more events after the first five. The stopped timer 1 adds none.
  EXPECT_EQ(dialog.events.size(), 9u);
}

class ModalTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetUiForTesting();
    RegisterProgramResources(kTestResources);
  }
  void TearDown() override { ResetUiForTesting(); }
  ScriptedHost host;
};

TEST_F(ModalTest, TheHostDrivesNestedDialogsAndAnswersMessageBoxes) {
  ScopedUiHost scoped(host);
  CWinApp app(u"Test app");
  // One answer for two boxes. The second box finds none left and comes back as Cancel, its default
  // button under MB_DEFBUTTON2.
  host.answers = {IDNO};
  int firstAnswer = 0;
  int secondAnswer = 0;
  // Scripts are used in the order in which dialogs open. This one plays the test dialog; system
  // command 16 opens the child inside it, which takes the next script and must close before the
  // click on kApply goes on.
  host.modalScripts.push_back([&](CDialog& d) {
    firstAnswer = d.MessageBoxW(u"Go on?", u"Question", MB_YESNO);
    secondAnswer = AfxMessageBox(u"Unscripted", MB_OKCANCEL | MB_DEFBUTTON2);
    ChooseSystemCommand(d, 16);
    ClickControl(d, kApply);
    d.EndDialog(IDOK);
  });
  host.modalScripts.push_back([](CDialog& child) { PressEnter(child); });

  TestDialog dialog;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(firstAnswer, IDNO);
  EXPECT_EQ(secondAnswer, IDCANCEL);
  EXPECT_EQ(dialog.childResult, IDOK);
  // Each dialog that opens is noted by its template, which proves the order: the parent first,
  // then the child.
  EXPECT_EQ(host.modalTemplates, (std::vector<UINT>{kDialogId, kChildDialogId}));
  ASSERT_EQ(host.messageBoxes.size(), 2u);
  EXPECT_EQ(host.messageBoxes[0].text, u"Go on?");
  EXPECT_EQ(host.messageBoxes[0].caption, u"Question");
  EXPECT_EQ(host.messageBoxes[0].owner, dialog.GetSafeHwnd());
  // AfxMessageBox takes no caption, so the title given to the application object appears.
  EXPECT_EQ(host.messageBoxes[1].caption, u"Test app");
  EXPECT_EQ(dialog.events.back(), "apply");
}

TEST_F(ModalTest, WithoutAHostOrATemplateNothingWaits) {
  TestDialog dialog;
  // With no host to drive it, the dialog is cancelled at once and does not wait for input that
  // cannot come.
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // Without a host the box answers with its default button, here the first one, Retry.
  EXPECT_EQ(MessageBoxW(nullptr, u"x", nullptr, MB_RETRYCANCEL), IDRETRY);
  // No registered template has the number 999. The -1 for a dialog that could not be made differs
  // from IDCANCEL, the answer to one that was made and then cancelled.
  CDialog missing(999);
  EXPECT_EQ(missing.DoModal(), -1);
}

}  // namespace
