// The installer's wizard: five pages in order and the state they share.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/property_sheet.h"
#include "setup/first_page.h"

// Pages 2 to 5 are their templates for now; their handlers come with the
// wizard's pages and job.
class C2ndPage : public CPropertyPage {
 public:
  C2ndPage() : CPropertyPage(107) {}
};
class C3rdPage : public CPropertyPage {
 public:
  C3rdPage() : CPropertyPage(108) {}
  int InstallLocal = 0;
  int InstallNetwork = 0;
};
class C4thPage : public CPropertyPage {
 public:
  C4thPage() : CPropertyPage(110) {}
  // The device entries chosen in the address dialog, in order.
  std::vector<std::u16string> ChosenDevices;
};
class C5thPage : public CPropertyPage {
 public:
  C5thPage() : CPropertyPage(111) {}
};

class CInstallSheet : public CPropertySheet {
 public:
  CInstallSheet(std::u16string title, CWnd* parent, UINT selectPage);
  // Hides the sheet's Help button.
  BOOL OnInitDialog() override;

  int Mode = 0;  // 0 none chosen, 1 add, 2 uninstall
  int LocalPrinterPresent = 0;
  int NetPrinterPresent = 0;

  C1stPage Page1;
  C2ndPage Page2;
  C3rdPage Page3;
  C4thPage Page4;
  C5thPage Page5;
};

// Posts the wizard-button flags (0 none, 1 Back, 2 Next, 3 both, 4 Finish)
// to the sheet, the application's main window: they apply after the
// running handler returns.
void PostWizardButtons(DWORD flags);
