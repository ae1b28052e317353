/*
 * Lets the user choose between adding and uninstalling. A click stores the choice in the wizard's
 * Mode, 1 to add and 2 to uninstall; while it is 0 only Back is offered.
 */
#include "setup/second_page.h"

#include "setup/install_sheet.h"
#include "setup/install_texts.h"

C2ndPage::C2ndPage() : CInstallPage(107, IDC_STEP_SELECT) {
  MapCommand(BN_CLICKED, IDC_ADD, &C2ndPage::OnBnClickedAdd);
  MapCommand(BN_CLICKED, IDC_UNINSTALL, &C2ndPage::OnBnClickedUninstall);
}

BOOL C2ndPage::OnSetActive() {
  SetLoadedStepCaptions();
  SetLoadedButtonCaptions();
  if (Wizard().Mode != 0) {
    PostWizardButtons(kBackAndNext);
  } else {
    PostWizardButtons(kBackOnly);
    // Nothing is chosen yet, so both buttons are cleared to agree with Mode.
    CheckDlgButton(IDC_ADD, BST_UNCHECKED);
    CheckDlgButton(IDC_UNINSTALL, BST_UNCHECKED);
  }
  SetDlgItemTextW(IDC_ADD, g_InstallTexts[IT_add]);
  SetDlgItemTextW(IDC_UNINSTALL, g_InstallTexts[IT_del]);
  return CPropertyPage::OnSetActive();
}

void C2ndPage::ChooseMode(int mode) {
  Wizard().Mode = mode;
  PostWizardButtons(kBackAndNext);
}

void C2ndPage::OnBnClickedAdd() { ChooseMode(1); }

void C2ndPage::OnBnClickedUninstall() { ChooseMode(2); }
