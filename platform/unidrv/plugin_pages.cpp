/*
 * Hosts a plug-in's property pages in a sheet of its own. Open calls the plug-in's entry with an
 * init reason, and during that call the plug-in hands its pages to AddPage. Once the entry
 * returns, the pages get their windows and titles, and the first becomes active. Afterwards Notify
 * sends codes to a page, WindowProc counts reported changes, and the destructor calls the entry
 * with a destroy reason.
 */
#include "platform/unidrv/sim/plugin_pages.h"

#include "platform/win/strings.h"

std::unique_ptr<PluginPages> PluginPages::Open(const SheetEntry& entry, POEMUIPSPARAM param, std::string* error) {
  std::unique_ptr<PluginPages> sheet(new PluginPages());
  // Stored before the first call, so the destructor sends the destroy reason even if init is
  // refused.
  sheet->entry_ = entry;
  PROPSHEETUI_INFO info{};
  info.cbSize = sizeof info;
  info.Version = PROPSHEETUI_INFO_VERSION;
  info.Reason = PROPSHEETUI_REASON_INIT;
  // The sheet's own address serves as its handle, and AddPage casts it back.
  info.hComPropSheet = reinterpret_cast<HANDLE>(sheet.get());
  info.pfnComPropSheet = &PluginPages::AddPage;
  info.lParamInit = reinterpret_cast<LPARAM>(param);
  if (FAILED(entry(&info, 0))) {
    if (error) *error = "the plug-in refused to start its pages";
    return nullptr;
  }
  sheet->initResult_ = info.Result;
  for (size_t i = 0; i < sheet->pages_.size(); ++i) {
    sheet->pages_[i]->CreateWindowFromTemplate();
    // The sheet shows a page's title on its tab.
    sheet->pages_[i]->SetWindowTextW(sheet->titles_[i]);
  }
  if (!sheet->pages_.empty()) sheet->active_ = sheet->pages_.front().get();
  return sheet;
}

PluginPages::~PluginPages() {
  if (!entry_) return;
  PROPSHEETUI_INFO info{};
  info.cbSize = sizeof info;
  info.Version = PROPSHEETUI_INFO_VERSION;
  info.Reason = PROPSHEETUI_REASON_DESTROY;
  entry_(&info, 0);
}

// CPSFUNC_ADD_PROPSHEETPAGEW: the description is copied, its template taken
// from the module it names. The page's handle answers; 0 when the template
// is missing.
LONG_PTR PluginPages::AddPage(HANDLE sheet, UINT function, LPARAM lParam1, LPARAM) {
  auto* self = reinterpret_cast<PluginPages*>(sheet);
  const auto* page = reinterpret_cast<const PROPSHEETPAGEW*>(lParam1);
  if (self == nullptr || function != CPSFUNC_ADD_PROPSHEETPAGEW || page == nullptr) return 0;
  const ResourceModule* module = FindResourceModule(page->hInstance);
  // The template is taken as a resource number in pointer form, as MAKEINTRESOURCE makes it, not
  // as a name.
  const auto id = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(page->pszTemplate));
  if (module == nullptr || !module->dialogs.contains(id) || page->pfnDlgProc == nullptr) return 0;
  // The page keeps the address of this copy as its lParam, so adding later descriptions must not
  // move the earlier ones.
  self->descriptions_.push_back(*page);
  self->titles_.emplace_back(page->pszTitle ? WideView(page->pszTitle) : std::u16string_view());
  self->pages_.push_back(std::make_unique<CDlgProcDialog>(module->dialogs.at(id), self, page->pfnDlgProc,
                                                          reinterpret_cast<LPARAM>(&self->descriptions_.back())));
  return reinterpret_cast<LONG_PTR>(self->pages_.back()->GetSafeHwnd());
}

LRESULT PluginPages::Notify(size_t index, int code) {
  // The index is not checked; it must be below the number of pages.
  CDlgProcDialog& page = *pages_[index];
  // Codes are often negative but the field is unsigned: -200 is stored as 4294967096. The header
  // lives only for this call, so a page must not keep its address.
  NMHDR header{GetSafeHwnd(), 0, static_cast<UINT>(code)};
  return page.WindowProc(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
}

LRESULT PluginPages::WindowProc(UINT message, WPARAM, LPARAM) {
  if (message == PSM_CHANGED) ++changed_;
  return 0;
}
