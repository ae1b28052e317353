/*
 * Gives the pages one route to their parameter block, labels and sheet. KeepPageParam has to run
 * before PageParam can answer, and the window data holds only a pointer, so the block must outlive
 * the page.
 */
#include "drv2kui/pages/page_common.h"

#include "common/text_files.h"

namespace {

constexpr char16_t SECTION_LANG_MSG[] = u"LANG_MSG";
constexpr DWORD kLabelUnits = 256;

}  // namespace

POEMUIPSPARAM PageParam(HWND hDlg) {
  auto* param = reinterpret_cast<POEMUIPSPARAM>(GetWindowLongPtrW(hDlg, DWLP_USER));
  if (param == nullptr || param->pPublicDM == nullptr || param->pOEMDM == nullptr) return nullptr;
  return param;
}

POEMUIPSPARAM KeepPageParam(HWND hDlg, LPARAM pageLParam) {
  const auto* page = reinterpret_cast<const PROPSHEETPAGEW*>(pageLParam);
  auto* param = page ? reinterpret_cast<POEMUIPSPARAM>(page->lParam) : nullptr;
  // A null is stored too, so that PageParam answers null later.
  SetWindowLongPtrW(hDlg, DWLP_USER, reinterpret_cast<LONG_PTR>(param));
  return param;
}

void SetLabels(HWND hDlg, std::initializer_list<LabelEntry> labels) {
  for (const LabelEntry& label : labels) {
    WCHAR text[kLabelUnits] = {};
    ReadTextValue(g_TextState.textFilePath, SECTION_LANG_MSG, label.key, label.builtIn, text, kLabelUnits);
    SetDlgItemTextW(hDlg, label.id, text);
  }
}

void NotifySheetChanged(HWND hDlg) { SendMessageW(GetParent(hDlg), PSM_CHANGED, reinterpret_cast<WPARAM>(hDlg), 0); }

void EnableItems(HWND hDlg, std::initializer_list<int> ids, BOOL enable) {
  // An id without a control gives a null window, for which EnableWindow merely fails.
  for (int id : ids) EnableWindow(GetDlgItem(hDlg, id), enable);
}
