#include "setup/first_page.h"

#include <iterator>

#include "platform/ui/messages.h"
#include "platform/win/process_exit.h"
#include "setup/install_sheet.h"
#include "setup/install_texts.h"
#include "setup/model_profile.h"

namespace {

constexpr const char16_t* kLanguageNames[] = {u"简体中文", u"English",  u"Руский", u"Français",
                                              u"Español",  u"Türkçe", u"بالعربية"};
constexpr int kStepCaptions[] = {IDC_STEP_WELCOME, IDC_STEP_SELECT, IDC_STEP_INSTALL, IDC_STEP_FINISH};
constexpr DWORD kNextOnly = 2;

void SetCaptions(CDialog& page, const std::u16string_view (&texts)[4]) {
  for (size_t i = 0; i < std::size(kStepCaptions); ++i) {
    CWnd* caption = page.GetDlgItem(kStepCaptions[i]);
    if (caption == nullptr) continue;
    caption->SetWindowTextW(texts[i]);
    caption->ShowWindow(SW_HIDE);
    caption->ShowWindow(SW_SHOW);
  }
}

void SetLoadedButtonCaptions(CDialog& page) {
  SetSheetButtonCaptions(page, g_InstallTexts[IT_bef], g_InstallTexts[IT_next], g_InstallTexts[IT_cancel]);
}

}  // namespace

void SetStepCaptions(CDialog& page) {
  const std::u16string_view texts[4] = {g_InstallTexts[IT_wel], g_InstallTexts[IT_sel], g_InstallTexts[IT_ins],
                                        g_InstallTexts[IT_fin]};
  SetCaptions(page, texts);
}

void SetSheetButtonCaptions(CDialog& page, std::u16string_view back, std::u16string_view next,
                            std::u16string_view cancel) {
  auto* sheet = dynamic_cast<CDialog*>(page.GetParent());
  if (sheet == nullptr) return;
  const std::pair<int, std::u16string_view> captions[] = {{ID_WIZBACK, back}, {ID_WIZNEXT, next}, {IDCANCEL, cancel}};
  for (const auto& [id, text] : captions) {
    if (CWnd* button = sheet->GetDlgItem(id)) button->SetWindowTextW(text);
  }
}

C1stPage::C1stPage() : CPropertyPage(106) {
  MapCommand(CBN_SELCHANGE, IDC_LANGUAGE, &C1stPage::OnCbnSelchangeLanguage);
  MapCommand(BN_CLICKED, IDC_ENGLISH_BUTTON, &C1stPage::OnBnClickedEnglish);
  MapCommand(BN_CLICKED, IDC_CHINESE_BUTTON, &C1stPage::OnBnClickedChinese);
}

BOOL C1stPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  LoadFirstInstallLanguage();
  if (auto* models = dynamic_cast<CComboBox*>(GetDlgItem(IDC_MODEL))) {
    for (size_t i = 1; i < g_ModelList.size(); ++i) models->AddString(g_ModelList[i]);
    models->SetCurSel(0);
  }
  if (auto* languages = dynamic_cast<CComboBox*>(GetDlgItem(IDC_LANGUAGE))) {
    for (const char16_t* name : kLanguageNames) languages->AddString(name);
    languages->SetCurSel(IsLanguageNumber(InstallLanguage) ? InstallLanguage - LANGUAGE_FIRST : CB_ERR);
  }
  SetStepCaptions(*this);
  SetLoadedButtonCaptions(*this);
  return TRUE;
}

BOOL C1stPage::OnSetActive() {
  PostWizardButtons(kNextOnly);
  return CPropertyPage::OnSetActive();
}

void C1stPage::OnCancel() {
  PostQuitMessage(0);
  ExitProcess(0);
}

void C1stPage::OnCbnSelchangeLanguage() {
  auto* languages = dynamic_cast<CComboBox*>(GetDlgItem(IDC_LANGUAGE));
  const int row = languages != nullptr ? languages->GetCurSel() : CB_ERR;
  if (row < 0 || row >= static_cast<int>(std::size(kLanguageNames))) return;
  LoadInstallLanguage(row + LANGUAGE_FIRST);
  SetStepCaptions(*this);
  SetLoadedButtonCaptions(*this);
}

void C1stPage::OnBnClickedEnglish() {
  const std::u16string_view texts[4] = {u"  WELCOME", u"  SELECT DRIVER", u"  INSTALL", u"  FINISH"};
  SetCaptions(*this, texts);
  SetSheetButtonCaptions(*this, u"BACK", u"NEXT", u"CANCEL");
}

void C1stPage::OnBnClickedChinese() {
  const std::u16string_view texts[4] = {u"  欢迎", u"  选择驱动", u"  安装", u"  完成"};
  SetCaptions(*this, texts);
  SetLoadedButtonCaptions(*this);
}
