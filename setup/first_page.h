// Page 1 of the wizard: welcome, the installer's language and the model.
#pragma once

#include "platform/ui/property_sheet.h"

constexpr int IDC_STEP_WELCOME = 1046;
constexpr int IDC_STEP_SELECT = 1047;
constexpr int IDC_STEP_INSTALL = 1048;
constexpr int IDC_STEP_FINISH = 1049;
constexpr int IDC_LANGUAGE = 1050;
constexpr int IDC_MODEL = 1051;
constexpr int IDC_CHINESE_BUTTON = 1040;
constexpr int IDC_ENGLISH_BUTTON = 1041;

class C1stPage : public CPropertyPage {
 public:
  C1stPage();
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  // Ends the process at once.
  void OnCancel() override;
  void OnCbnSelchangeLanguage();
  void OnBnClickedEnglish();
  void OnBnClickedChinese();
};

// The common steps of a page's activation: the four step captions from the
// loaded texts, each hidden and shown again so that it is repainted, and
// the sheet's Back, Next and Cancel captions.
void SetStepCaptions(CDialog& page);
void SetSheetButtonCaptions(CDialog& page, std::u16string_view back, std::u16string_view next,
                            std::u16string_view cancel);
