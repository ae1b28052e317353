// Unidrv's common property sheet around the pages a UI plug-in adds: it
// asks the plug-in's sheet entry (DocumentPropertySheets or
// DevicePropertySheets) to start with the parameter block, takes every page
// the plug-in adds through the sheet function, creates each page from the
// plug-in's template, and is the window the pages tell of their changes.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/dialog_proc.h"
#include "platform/unidrv/oemui.h"

class PluginPages : public CDialog {
 public:
  using SheetEntry = std::function<HRESULT(PPROPSHEETUI_INFO, LPARAM)>;

  // The entry's INIT with `param` as lParamInit; null with the reason in
  // *error when the entry fails. `param` must outlive the pages.
  static std::unique_ptr<PluginPages> Open(const SheetEntry& entry, POEMUIPSPARAM param, std::string* error);
  ~PluginPages() override;

  size_t PageCount() const { return pages_.size(); }
  CDlgProcDialog& Page(size_t index) { return *pages_[index]; }
  const std::u16string& Title(size_t index) const { return titles_[index]; }
  UINT TemplateId(size_t index) const { return pages_[index]->GetTemplateId(); }
  // The Result the entry left in the info record on INIT.
  ULONG_PTR InitResult() const { return initResult_; }
  // How many times a page told the sheet of a change (PSM_CHANGED).
  int ChangedCount() const { return changed_; }

  // A property-sheet notification to a page; its answer.
  LRESULT Notify(size_t index, int code);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  CDialog* ActiveChild() const override { return active_; }
  void SetActive(size_t index) { active_ = pages_[index].get(); }

 private:
  PluginPages() : CDialog(0) {}
  static LONG_PTR AddPage(HANDLE sheet, UINT function, LPARAM lParam1, LPARAM lParam2);

  SheetEntry entry_;
  std::deque<PROPSHEETPAGEW> descriptions_;
  std::vector<std::unique_ptr<CDlgProcDialog>> pages_;
  std::vector<std::u16string> titles_;
  CDialog* active_ = nullptr;
  ULONG_PTR initResult_ = 0;
  int changed_ = 0;
};
