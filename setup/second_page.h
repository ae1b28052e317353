// Page 2 of the wizard: add or uninstall, shown only when something of the
// model is installed.
#pragma once

#include "setup/install_page.h"

constexpr int IDC_ADD = 1023;
constexpr int IDC_UNINSTALL = 1024;

class C2ndPage : public CInstallPage {
 public:
  C2ndPage();
  BOOL OnSetActive() override;
  void OnBnClickedAdd();
  void OnBnClickedUninstall();

 private:
  void ChooseMode(int mode);
};
