/*
 * Loads the texts of the system's language, fills the two combo boxes and lets the user change
 * language and model. Next turns the chosen model into g_Profile, gets the spooler and devices up
 * to date, then probes for printers and leaves the answers and Mode on the sheet for the later
 * pages. Cancel also needs a profile, since its clean-up works from it.
 */
#include "setup/first_page.h"

#include <iterator>

#include "setup/device_tree_update.h"
#include "setup/driver.h"
#include "setup/install_sheet.h"
#include "setup/install_texts.h"
#include "setup/model_profile.h"
#include "setup/print_driver.h"

namespace {

// The row order is the language numbering: row 0 is LANGUAGE_FIRST, and the section table of the
// language file follows the same order. Insert or move a name only together with both.
constexpr const char16_t* kLanguageNames[] = {u"简体中文", u"English",  u"Руский", u"Français",
                                              u"Español",  u"Türkçe", u"بالعربية"};
constexpr DWORD kDeviceSettleMs = 5000;

}  // namespace

C1stPage::C1stPage() : CInstallPage(106, IDC_STEP_WELCOME) {
  MapCommand(CBN_SELCHANGE, IDC_LANGUAGE, &C1stPage::OnCbnSelchangeLanguage);
  MapCommand(BN_CLICKED, IDC_ENGLISH_BUTTON, &C1stPage::OnBnClickedEnglish);
  MapCommand(BN_CLICKED, IDC_CHINESE_BUTTON, &C1stPage::OnBnClickedChinese);
}

BOOL C1stPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // Loaded first: the language row and the captions set below read InstallLanguage and
  // g_InstallTexts.
  LoadFirstInstallLanguage();
  if (auto* models = dynamic_cast<CComboBox*>(GetDlgItem(IDC_MODEL))) {
    // Entry 0 of g_ModelList is left out, so combo row 0 shows entry 1.
    for (size_t i = 1; i < g_ModelList.size(); ++i) models->AddString(g_ModelList[i]);
    models->SetCurSel(0);
  }
  if (auto* languages = dynamic_cast<CComboBox*>(GetDlgItem(IDC_LANGUAGE))) {
    for (const char16_t* name : kLanguageNames) languages->AddString(name);
    // Language 3 selects row 2; with no language loaded, CB_ERR leaves the box without a
    // selection.
    languages->SetCurSel(IsLanguageNumber(InstallLanguage) ? InstallLanguage - LANGUAGE_FIRST : CB_ERR);
  }
  SetLoadedStepCaptions();
  SetLoadedButtonCaptions();
  return TRUE;
}

BOOL C1stPage::OnSetActive() {
  PostWizardButtons(kNextOnly);
  return CPropertyPage::OnSetActive();
}

void C1stPage::BuildChosenProfile() { g_Profile = CModelProfile(GetDlgItemTextW(IDC_MODEL)); }

LRESULT C1stPage::OnWizardNext() {
  BuildChosenProfile();
  // Both objects take the model's USB ids and printer names from g_Profile.
  CPrintDriver local;
  CPrintDriver network;
  CWnd* next = SheetButton(ID_WIZNEXT);
  if (next != nullptr) next->EnableWindow(FALSE);
  CDriver::StartServiceAndWait(u"Spooler");
  ReenumerateAndWait(kDeviceSettleMs);
  if (next != nullptr) next->EnableWindow(TRUE);
  CInstallSheet& wizard = Wizard();
  wizard.LocalPrinterPresent = static_cast<int>(local.IsLocalPrinterPresent());
  wizard.NetPrinterPresent = static_cast<int>(network.IsNetPrinterPresent());
  // Mode 1 needs a plain 0 from both probes. Another value from either one, not just 1, takes the
  // default step to page 2 with Mode 0.
  if (wizard.LocalPrinterPresent == 0 && wizard.NetPrinterPresent == 0) {
    wizard.Mode = 1;
    // Page 2 made active, the default step leads on to page 3.
    wizard.SetActivePage(&wizard.Page2);
    return 0;
  }
  wizard.Mode = 0;
  return 0;
}

void C1stPage::OnCancel() {
  // The clean-up reads the model's profile: one never built would name no
  // key and no driver.
  if (g_Profile == CModelProfile()) BuildChosenProfile();
  // Must come before the base handler, which ends the process and does not return.
  CPrintDriver().RemoveDriverManager();
  CInstallPage::OnCancel();
}

void C1stPage::OnCbnSelchangeLanguage() {
  auto* languages = dynamic_cast<CComboBox*>(GetDlgItem(IDC_LANGUAGE));
  const int row = languages != nullptr ? languages->GetCurSel() : CB_ERR;
  // CB_ERR is negative, so an empty selection ends here too and the loaded texts stay.
  if (row < 0 || row >= static_cast<int>(std::size(kLanguageNames))) return;
  LoadInstallLanguage(row + LANGUAGE_FIRST);
  SetLoadedStepCaptions();
  SetLoadedButtonCaptions();
}

void C1stPage::OnBnClickedEnglish() {
  const std::u16string_view texts[4] = {u"  WELCOME", u"  SELECT DRIVER", u"  INSTALL", u"  FINISH"};
  // Only the visible captions change: g_InstallTexts and InstallLanguage keep the loaded language.
  SetStepCaptions(texts);
  SetSheetButtonCaptions(u"BACK", u"NEXT", u"CANCEL");
}

void C1stPage::OnBnClickedChinese() {
  const std::u16string_view texts[4] = {u"  欢迎", u"  选择驱动", u"  安装", u"  完成"};
  SetStepCaptions(texts);
  SetLoadedButtonCaptions();
}
