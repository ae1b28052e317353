// Page 5 of the wizard: finish, with a restart of Windows unless the user
// clears the box.
#pragma once

#include "setup/install_page.h"

constexpr int IDC_RESTART = 1034;

class C5thPage : public CInstallPage {
 public:
  C5thPage() : CInstallPage(111, IDC_STEP_FINISH) {}
  BOOL OnSetActive() override;
  // Checks the restart box, whichever way the data go.
  void DoDataExchange(CDataExchange* pDX) override;
  // TRUE ends the wizard: at once with the box cleared, else only when the
  // forced restart could be asked for.
  BOOL OnWizardFinish() override;
};
