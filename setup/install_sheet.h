// The installer's wizard: five pages in order and the state they share.
#pragma once

#include <string>

#include "platform/ui/property_sheet.h"
#include "setup/fifth_page.h"
#include "setup/first_page.h"
#include "setup/fourth_page.h"
#include "setup/second_page.h"
#include "setup/third_page.h"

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

// The wizard-button flags the pages post.
constexpr DWORD kNoButtons = 0;
constexpr DWORD kBackOnly = 1;
constexpr DWORD kNextOnly = 2;
constexpr DWORD kBackAndNext = 3;
constexpr DWORD kFinishOnly = 4;

// Posts the wizard-button flags to the sheet, the application's main
// window: they apply after the running handler returns.
void PostWizardButtons(DWORD flags);
