// Page 1 of the wizard: welcome, the installer's language and the model;
// its Next asks which printers of the model are installed.
#pragma once

#include "setup/install_page.h"

constexpr int IDC_LANGUAGE = 1050;
constexpr int IDC_MODEL = 1051;
constexpr int IDC_CHINESE_BUTTON = 1040;
constexpr int IDC_ENGLISH_BUTTON = 1041;

class C1stPage : public CInstallPage {
 public:
  C1stPage();
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  // Builds the chosen model's profile, probes for its printers after a
  // re-enumeration of the devices, and goes to page 2 when anything of the
  // model may be installed, else to page 3 in add mode.
  LRESULT OnWizardNext() override;
  // Cleans up the driver manager for the chosen model, then ends the
  // process.
  void OnCancel() override;
  void OnCbnSelchangeLanguage();
  void OnBnClickedEnglish();
  void OnBnClickedChinese();

 private:
  // g_Profile := the profile of the model the combo box shows.
  void BuildChosenProfile();
};
