/*
 * Runs a four-page wizard sheet under scripted clicks and key presses, and checks which page
 * callbacks ran and in what order. The pages write to one shared log, g_events, so the order
 * across pages shows as well as the order within one. Run queues a script on the host and enters
 * DoModal, and the script acts on the open sheet. Each script ends by closing the sheet.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/messages.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/resources.h"
#include "platform/ui/sim/console.h"
#include "platform/ui/sim/host.h"
#include "platform/ui/sim/input.h"
#include "platform/ui/sim/scripted_host.h"
#include "platform/ui/sim/testing.h"

namespace {

// The dialog numbers are the ids the fixture's pages are built with, so the two must change
// together. A handler can also return one of them to name the page to jump to.
constexpr char kPages[] =
    "DIALOG 201\n  CAPTION \"First\"\n  CONTROL 1001 CHECKBOX \"Box\"\nEND\n"
    "DIALOG 202\n  CAPTION \"Second\"\n  CONTROL 1002 STATIC \"Two\"\nEND\n"
    "DIALOG 203\n  CAPTION \"Third\"\nEND\n"
    "DIALOG 204\n  CAPTION \"Fourth\"\nEND\n";

std::vector<std::string> g_events;

// A page that logs its callbacks. Init and activation are logged before the base class is called,
// because the base call loads the page's data and that "load" entry has to come after its cause.
class Page : public CPropertyPage {
 public:
  Page(UINT id, std::string name) : CPropertyPage(id), name_(std::move(name)) {}
  BOOL OnInitDialog() override {
    g_events.push_back(name_ + " init");
    return CPropertyPage::OnInitDialog();
  }
  void DoDataExchange(CDataExchange* dx) override {
    g_events.push_back(name_ + (dx->m_bSaveAndValidate ? " save" : " load"));
  }
  BOOL OnSetActive() override {
    g_events.push_back(name_ + " active");
    return CPropertyPage::OnSetActive();
  }
  // With no handler set the answer is 0, which takes the default step. A test can return -1 to
  // stay on the page, or a page's dialog number to go there.
  LRESULT OnWizardNext() override { return next ? next(*this) : 0; }
  BOOL OnWizardFinish() override {
    g_events.push_back(name_ + " finish");
    return finish;
  }
  void OnCancel() override { g_events.push_back(name_ + " cancel"); }

  std::function<LRESULT(Page&)> next;
  BOOL finish = TRUE;

 private:
  std::string name_;
};

class PropertySheet : public ::testing::Test {
 protected:
  PropertySheet() : sheet_(u"Wizard", nullptr, 0) {
    ResetUiForTesting();
    RegisterProgramResources(kPages);
    g_events.clear();
    // The order of adding sets the index: first is 0 and fourth is 3, which is what SetActivePage
    // and GetActiveIndex count in.
    for (Page* page : {&first_, &second_, &third_, &fourth_}) sheet_.AddPage(page);
    sheet_.m_psh.dwFlags |= PSH_WIZARD;
    SetUiHost(&host_);
  }
  // This body runs before host_ is destroyed, so the reset happens while the host given to
  // SetUiHost still exists.
  ~PropertySheet() override { ResetUiForTesting(); }

  // Runs the sheet with a script of the user's actions.
  INT_PTR Run(std::function<void(CDialog&)> script) {
    host_.modalScripts.push_back(std::move(script));
    return sheet_.DoModal();
  }

  ScriptedHost host_;
  CPropertySheet sheet_;
  Page first_{201, "first"}, second_{202, "second"}, third_{203, "third"}, fourth_{204, "fourth"};
};

TEST_F(PropertySheet, PagesAreCreatedWhenFirstShownAndStepFromThePageActiveAfterTheHandler) {
  first_.next = [&](Page&) {
    sheet_.SetActivePage(2);  // third, then the default step goes on from there
    return LRESULT{0};
  };
  // Would hold the wizard on the third page if it were asked. Only the handler of the page where
  // Next was clicked runs, so the step from third to fourth goes ahead.
  third_.next = [](Page&) { return LRESULT{-1}; };
  const INT_PTR result = Run([&](CDialog& dialog) {
    ClickControl(dialog, 1001);  // a page's control is reached through the sheet
    ClickControl(dialog, ID_WIZNEXT);
    EXPECT_EQ(sheet_.GetActiveIndex(), 3);
    // Back returns to the third page, and the handler set next sends it to dialog 202, the second
    // page, at index 1.
    third_.next = nullptr;
    ClickControl(dialog, ID_WIZBACK);
    EXPECT_EQ(sheet_.GetActiveIndex(), 2);
    third_.next = [](Page&) { return LRESULT{202}; };
    ClickControl(dialog, ID_WIZNEXT);
    EXPECT_EQ(sheet_.GetActiveIndex(), 1);
    PressEscape(dialog);
  });
  EXPECT_EQ(result, IDCANCEL);
  // A page gets "init" only on its first showing, so going back to the third logs just "active"
  // and "load". Every page has been shown by the time of Escape, so all four are cancelled, in
  // sheet order and not in the order visited.
  EXPECT_EQ(g_events, (std::vector<std::string>{
                          "first init", "first load", "first active", "first load",           // shown
                          "third init", "third load", "third active", "third load",           // set by the handler
                          "third save", "fourth init", "fourth load", "fourth active", "fourth load",  // step
                          "fourth save", "third active", "third load",                        // back
                          "third save", "second init", "second load", "second active", "second load",  // jump
                          "first cancel", "second cancel", "third cancel", "fourth cancel"}));  // reset in order
}

TEST_F(PropertySheet, FinishRunsTheHandlerWithoutDataExchange) {
  first_.finish = FALSE;
  Run([&](CDialog& dialog) {
    // Finish has to be offered before it can be clicked, and the posted request takes effect only
    // once the queue is dispatched.
    PostMessageW(sheet_.GetSafeHwnd(), PSM_SETWIZBUTTONS, 0, PSWIZB_FINISH);
    DispatchQueuedMessages();
    // Drops the entries from opening the sheet, so that the final comparison holds only what the
    // two clicks caused.
    g_events.clear();
    ClickControl(dialog, ID_WIZFINISH);
    // A FALSE from OnWizardFinish keeps the sheet open; the second click, answered with TRUE, ends
    // it. Neither click logs a "save".
    EXPECT_FALSE(dialog.IsEnded());
    first_.finish = TRUE;
    ClickControl(dialog, ID_WIZFINISH);
  });
  EXPECT_EQ(sheet_.GetResult(), ID_WIZFINISH);
  EXPECT_EQ(g_events, (std::vector<std::string>{"first finish", "first finish"}));
}

TEST_F(PropertySheet, PostedButtonStatesApplyAfterTheHandlerAndTheConsoleShowsPageAndSheet) {
  Run([&](CDialog& dialog) {
    // Naming only PSWIZB_NEXT turns Back off and keeps Finish hidden, since the flags give the
    // whole button state and not a change to it.
    PostMessageW(sheet_.GetSafeHwnd(), PSM_SETWIZBUTTONS, 0, PSWIZB_NEXT);
    EXPECT_TRUE(dialog.GetDlgItem(ID_WIZBACK)->IsWindowEnabled());  // not yet
    DispatchQueuedMessages();
    EXPECT_FALSE(dialog.GetDlgItem(ID_WIZBACK)->IsWindowEnabled());
    EXPECT_TRUE(dialog.GetDlgItem(ID_WIZNEXT)->IsWindowEnabled());
    EXPECT_FALSE(dialog.GetDlgItem(ID_WIZFINISH)->IsWindowVisible());
    PostMessageW(sheet_.GetSafeHwnd(), PSM_SETWIZBUTTONS, 0, PSWIZB_FINISH);
    DispatchQueuedMessages();
    EXPECT_FALSE(dialog.GetDlgItem(ID_WIZNEXT)->IsWindowVisible());
    EXPECT_TRUE(dialog.GetDlgItem(ID_WIZFINISH)->IsWindowEnabled());
    const std::string shown = DescribeDialog(dialog);
    EXPECT_NE(shown.find("== Wizard ==\n-- First --\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("1001"), std::string::npos) << shown;
    // 12325 is ID_WIZFINISH and 12324 is ID_WIZNEXT. The console text lists the visible Finish
    // button and leaves out the hidden Next.
    EXPECT_NE(shown.find("12325"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("12324"), std::string::npos) << shown;
    PressEscape(dialog);
  });
}

// A page that greys Cancel (while it works) keeps the sheet open against
// Escape and the close box too; once Cancel is back, Escape cancels.
TEST_F(PropertySheet, AGreyedCancelLetsNeitherEscapeNorTheCloseBoxEndTheSheet) {
  const INT_PTR result = Run([&](CDialog& dialog) {
    dialog.GetDlgItem(IDCANCEL)->EnableWindow(FALSE);
    g_events.clear();
    EXPECT_EQ(ClickControl(dialog, IDCANCEL), InputResult::Disabled);
    // Done reports only that the key was delivered, not that it closed anything, so the sheet's
    // state and the log are checked separately.
    EXPECT_EQ(PressEscape(dialog), InputResult::Done);
    EXPECT_EQ(ChooseSystemCommand(dialog, SC_CLOSE), InputResult::Done);
    EXPECT_FALSE(dialog.IsEnded());
    EXPECT_TRUE(g_events.empty());
    dialog.GetDlgItem(IDCANCEL)->EnableWindow(TRUE);
    PressEscape(dialog);
  });
  EXPECT_EQ(result, IDCANCEL);
  // Only the first page was ever shown, so it alone hears of the cancel.
  EXPECT_EQ(g_events, std::vector<std::string>{"first cancel"});
}

}  // namespace
