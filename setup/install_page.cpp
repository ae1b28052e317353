/*
 * Gives the wizard's pages one look and one way to reach the sheet. The step number given at
 * construction decides which caption OnCtlColor highlights, while the caption setters write the
 * same four labels from fixed or loaded texts. Button captions and lookups go through the sheet,
 * because the buttons belong to it and not to the page. The page owns its brush and caption font,
 * which its controls use as long as it lives.
 */
#include "setup/install_page.h"

#include <algorithm>
#include <iterator>

#include "platform/ui/messages.h"
#include "platform/win/process_exit.h"
#include "setup/install_sheet.h"
#include "setup/install_texts.h"

namespace {

// Index i here takes texts[i] in SetStepCaptions, so the order must stay welcome, select, install,
// finish.
constexpr int kStepCaptions[] = {IDC_STEP_WELCOME, IDC_STEP_SELECT, IDC_STEP_INSTALL, IDC_STEP_FINISH};
constexpr COLORREF kCurrentStepColour = 0xFFFFFF;
constexpr COLORREF kOtherStepColour = 0xC3C3C3;
constexpr COLORREF kTextColour = 0x000000;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr int kCaptionHeight = 16;

bool IsStepCaption(int id) { return std::find(std::begin(kStepCaptions), std::end(kStepCaptions), id) != std::end(kStepCaptions); }

}  // namespace

CInstallPage::CInstallPage(UINT templateId, int currentStep)
    : CPropertyPage(templateId), currentStep_(currentStep), whiteBrush_(CreateSolidBrush(kWhite)) {}

// The brush is a raw GDI handle that Windows does not free after OnCtlColor returns it, so the
// page deletes it.
CInstallPage::~CInstallPage() { DeleteObject(whiteBrush_); }

HBRUSH CInstallPage::OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor) {
  const int id = window != nullptr ? window->GetDlgCtrlID() : 0;
  // Tested before the general case, since step captions are static controls as well. On the page
  // built with IDC_STEP_INSTALL, control 1048 gets white text and 1046, 1047 and 1049 get grey.
  if (ctlColor == CTLCOLOR_STATIC && IsStepCaption(id)) {
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(id == currentStep_ ? kCurrentStepColour : kOtherStepColour);
    // With the hollow brush the background is not filled, so what lies behind the caption stays
    // visible. A stock object needs no deletion.
    return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  }
  if (ctlColor == CTLCOLOR_STATIC || ctlColor == CTLCOLOR_EDIT || ctlColor == CTLCOLOR_LISTBOX ||
      ctlColor == CTLCOLOR_DLG) {
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(kTextColour);
    return whiteBrush_;
  }
  return CPropertyPage::OnCtlColor(dc, window, ctlColor);
}

void CInstallPage::OnCancel() {
  PostQuitMessage(0);
  // Does not return, so an override must finish its own clean-up before calling this.
  ExitProcess(0);
}

// Neither the pointer nor its type is checked: call it only while the page sits in a
// CInstallSheet. SheetButton, by contrast, gives null without a sheet.
CInstallSheet& CInstallPage::Wizard() const { return *static_cast<CInstallSheet*>(GetSheet()); }

CWnd* CInstallPage::SheetButton(int id) const {
  const CPropertySheet* sheet = GetSheet();
  return sheet != nullptr ? sheet->CDialog::GetDlgItem(id) : nullptr;
}

void CInstallPage::SetStepCaptions(const std::u16string_view (&texts)[4]) {
  // Created on the first call and reused, because a control keeps only the handle of its font: the
  // font has to outlive the labels.
  if (captionFont_.GetSafeHandle() == nullptr) {
    captionFont_.CreateFont(kCaptionHeight, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, nullptr);
  }
  for (size_t i = 0; i < std::size(kStepCaptions); ++i) {
    CWnd* caption = GetDlgItem(kStepCaptions[i]);
    if (caption == nullptr) continue;
    caption->SetFont(&captionFont_);
    caption->SetWindowTextW(texts[i]);
    caption->ShowWindow(SW_HIDE);
    caption->ShowWindow(SW_SHOW);
  }
}

void CInstallPage::SetLoadedStepCaptions() {
  const std::u16string_view texts[4] = {g_InstallTexts[IT_wel], g_InstallTexts[IT_sel], g_InstallTexts[IT_ins],
                                        g_InstallTexts[IT_fin]};
  SetStepCaptions(texts);
}

void CInstallPage::SetSheetButtonCaptions(std::u16string_view back, std::u16string_view next,
                                          std::u16string_view cancel) {
  const std::pair<int, std::u16string_view> captions[] = {{ID_WIZBACK, back}, {ID_WIZNEXT, next}, {IDCANCEL, cancel}};
  for (const auto& [id, text] : captions) {
    if (CWnd* button = SheetButton(id)) button->SetWindowTextW(text);
  }
}

void CInstallPage::SetLoadedButtonCaptions() {
  SetSheetButtonCaptions(g_InstallTexts[IT_bef], g_InstallTexts[IT_next], g_InstallTexts[IT_cancel]);
}
