// Unidrv's document property sheet (printing preferences) around a UI
// plug-in: it makes the DEVMODE from the printer's stored settings, builds
// its own option items from the model, asks the plug-in for its items
// (CommonUIProp, the count call and the fill), and runs the plug-in's
// callback as a person changes items, enters and leaves the page, applies,
// and closes the sheet. The pages the plug-in adds (DocumentPropertySheets)
// follow the option tree and edit the same DEVMODE. Apply and OK store the public DEVMODE followed by
// Unidrv's own part and the private part as the printer's settings, so that
// the sheet opens again at every stored selection; Cancel stores nothing.
#pragma once

#include <deque>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/unidrv/oemui.h"
#include "platform/unidrv/sim/plugin_pages.h"
#include "platform/unidrv/sim/sheet_model.h"

class DocumentSheet {
 public:
  // The plug-in has been started (GetInfo, PublishDriverInterface). Null
  // with the reason in *error when the plug-in refuses a step.
  static std::unique_ptr<DocumentSheet> Open(IPrintOemUI* plugin, const std::u16string& printerName,
                                             HANDLE hPrinter, std::string* error);
  ~DocumentSheet();
  DocumentSheet(const DocumentSheet&) = delete;
  DocumentSheet& operator=(const DocumentSheet&) = delete;

  // The whole tree: Unidrv's items, then the plug-in's.
  const std::vector<OPTITEM>& Items() const { return tree_; }
  size_t DriverItemCount() const { return driverItems_.size(); }

  // A person's choice on an item: its new selection (a list position, or
  // the copy count); false when the item or the value does not exist.
  bool Select(size_t position, LONG selection);
  // The collate box of the copies item.
  bool SetCollate(bool collate);

  // Applies the plug-in's items and stores the settings; false when the
  // spooler refuses them.
  bool Apply();
  // Applies, stores and closes.
  bool Ok();
  // Closes without storing.
  void Cancel();
  bool IsClosed() const { return closed_; }

  // The items that were marked changed since the last call, unmarked.
  std::vector<size_t> TakeChanged();

  // The plug-in's own pages; null when it adds none.
  PluginPages* Pages() const { return pages_.get(); }

  const DEVMODEW& PublicDevmode() const { return publicDM_; }
  const std::vector<BYTE>& PrivateDevmode() const { return privateDM_; }

 private:
  DocumentSheet() = default;
  bool BuildTree(IPrintOemUI* plugin, const std::vector<LONG>& driverSelections, std::string* error);
  void OpenPages(IPrintOemUI* plugin);
  LONG Callback(WORD reason, POPTITEM current, LONG oldSel);
  // Unidrv's own items of the tree.
  std::span<const OPTITEM> DriverTree() const;

  std::u16string printerName_;
  HANDLE printer_ = nullptr;
  HANDLE heap_ = nullptr;
  DEVMODEW publicDM_{};
  std::vector<BYTE> privateDM_;
  std::vector<ModelPaper> papers_;
  std::deque<DriverItem> driverItems_;
  std::vector<OPTITEM> tree_;
  OEMCUIPPARAM param_{};
  OEMUIPSPARAM pageParam_{};
  std::unique_ptr<PluginPages> pages_;
  bool closed_ = false;
};
