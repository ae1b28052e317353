/*
 * Holds the resource text for the UI tests and a dialog that records what happens to it. The
 * constructor ties control notifications to handlers, and these append to events or nameTexts for
 * a test to compare. Data exchange fills the list and show pointers, so it has to run before a
 * list change is handled.
 */
#include "tests/platform/ui/support/test_dialog.h"

// In a raw string the \n and \" reach the resource parser unchanged, and it is the parser that
// resolves them. Tests look controls up by position and count them, so adding or moving one
// changes their results.
const char* const kTestResources = R"(# dialogs for the stand-in's tests
STRING 1 "first"
STRING 2 "two\nlines \"quoted\""
ICON 5 "app"
DIALOG 200
  CAPTION "Test dialog"
  FONT 9 "Times New Roman"
  SIZE 200 100
  STYLE SYSMENU
  CONTROL 10 STATIC "Plain label"
  CONTROL 11 STATIC "Notifying label" NOTIFY
  CONTROL 12 EDIT ""
  CONTROL 13 EDIT "start" PASSWORD
  CONTROL 14 CHECKBOX "Show"
  CONTROL 15 RADIO "A" GROUP
  CONTROL 16 RADIO "B"
  CONTROL 17 RADIO "C" GROUP
  CONTROL 18 COMBOBOX ""
  ITEM 18 "alpha"
  ITEM 18 "beta"
  CONTROL 19 IPADDRESS ""
  CONTROL 20 LISTVIEW "" SIZE 240 90
  CONTROL 21 PROGRESS ""
  CONTROL 22 BUTTON "Apply" DEFAULT
  CONTROL 23 BUTTON "Hidden" HIDDEN
  CONTROL 24 EDIT "fixed" READONLY DISABLED
  CONTROL 2 BUTTON "Cancel"
END
DIALOG 201
  CAPTION "Child"
  CONTROL 1 BUTTON "OK"
END
)";

TestDialog::TestDialog() : CDialogEx(kDialogId) {
  MapCommand(BN_CLICKED, kApply, &TestDialog::OnApply);
  MapCommand(EN_CHANGE, kName, &TestDialog::OnNameChange);
  MapCommand(CBN_SELCHANGE, kList, &TestDialog::OnListChange);
  MapCommand(STN_CLICKED, kNotifyLabel, &TestDialog::OnNotifyLabel);
  MapCommand(BN_CLICKED, kRadioA, &TestDialog::OnRadioA);
  MapCommand(LVN_ITEMCHANGED, kRows, &TestDialog::OnRowsChange);
}

BOOL TestDialog::OnInitDialog() {
  // The base call comes first because it runs the data exchange that sets list and show.
  CDialogEx::OnInitDialog();
  events.push_back("init");
  return TRUE;
}

void TestDialog::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, kList, list);
  DDX_Control(pDX, kShow, show);
}

void TestDialog::OnTimer(UINT_PTR id) { events.push_back("timer " + std::to_string(id)); }

void TestDialog::OnSysCommand(UINT id, LPARAM lParam) {
  // Command 16 opens the child dialog, returns only once that has closed, and never reaches the
  // base class. Other commands do.
  if (id == 16) {
    CDialog child(kChildDialogId, this);
    childResult = static_cast<int>(child.DoModal());
    return;
  }
  CDialogEx::OnSysCommand(id, lParam);
}

void TestDialog::OnApply() {
  events.push_back("apply");
  SetDlgItemTextW(kLabel, u"Applied");
}
void TestDialog::OnNameChange() { nameTexts.push_back(GetDlgItemTextW(kName)); }
// The index counts from 0, so choosing "beta" logs "list 1".
void TestDialog::OnListChange() { events.push_back("list " + std::to_string(list->GetCurSel())); }
void TestDialog::OnNotifyLabel() { events.push_back("label"); }
void TestDialog::OnRadioA() { events.push_back("radio A"); }
void TestDialog::OnRowsChange() { events.push_back("rows"); }
