/*
 * Keeps the wizard's buttons locked until the job, started by the timer, offers Next at its end.
 */
#include "setup/fourth_page.h"

#include "setup/install_sheet.h"

void C4thPage::DisableCancel() {
  if (CWnd* cancel = SheetButton(IDCANCEL)) cancel->EnableWindow(FALSE);
}

BOOL C4thPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  PostWizardButtons(kNoButtons);
  DisableCancel();
  SetTimer(kJobTimer, kJobDelayMs);
  return TRUE;
}

BOOL C4thPage::OnSetActive() {
  SetLoadedStepCaptions();
  PostWizardButtons(kNoButtons);
  DisableCancel();
  return CPropertyPage::OnSetActive();
}

void C4thPage::OnTimer(UINT_PTR id) {
  if (id == kJobTimer) {
    // Stopped before the job, not after: the job waits and opens a dialog while messages are
    // handled, and another tick would start it again.
    KillTimer(kJobTimer);
    RunJob();
  }
  CPropertyPage::OnTimer(id);
}
