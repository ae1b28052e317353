/*
 * Keeps the state of a printer's document property sheet and drives a UI plug-in through it. Open
 * takes the user's stored settings or the defaults, obtains the plug-in's private DEVMODE part and
 * builds one option tree from the driver's items and the plug-in's. Select and SetCollate change
 * items in that tree and report the change through Callback, which first copies the driver's items
 * into the public DEVMODE. Apply joins both DEVMODE parts with the driver's selections and hands
 * them to the spooler. After Ok or Cancel the sheet is closed, and these calls return false.
 */
#include "platform/unidrv/sim/document_sheet.h"

#include <optional>

#include "platform/holders/spooler_buffer.h"
#include "platform/spooler/winspool.h"
#include "platform/unidrv/sim/plugin_devmode.h"
#include "platform/unidrv/sim/stored_devmode.h"
#include "platform/win/errors.h"
#include "platform/win/memory.h"

namespace {

// The user's settings of the printer, as the spooler keeps them; nothing
// when it keeps none or they cannot be read.
std::optional<StoredDevmode> UserSettings(HANDLE hPrinter) {
  std::vector<BYTE> buffer;
  if (!QuerySpoolerBuffer(buffer, [&](LPBYTE data, DWORD size, LPDWORD needed) {
        return GetPrinterW(hPrinter, 9, data, size, needed);
      })) {
    return std::nullopt;
  }
  const auto* info = reinterpret_cast<const PRINTER_INFO_9W*>(buffer.data());
  if (info->pDevMode == nullptr) return std::nullopt;
  const auto* bytes = reinterpret_cast<const BYTE*>(info->pDevMode);
  // The DEVMODE lies in the same buffer as the record that points to it, so the difference of the
  // pointers is its offset. The copy runs to the end of the buffer because private data follows
  // the public part: 1000 bytes with an offset of 8 give 992.
  const size_t offset = static_cast<size_t>(bytes - buffer.data());
  return SplitStoredDevmode(std::vector<BYTE>(bytes, bytes + (buffer.size() - offset)));
}

}  // namespace

std::unique_ptr<DocumentSheet> DocumentSheet::Open(IPrintOemUI* plugin, const std::u16string& printerName,
                                                   HANDLE hPrinter, std::string* error) {
  std::unique_ptr<DocumentSheet> sheet(new DocumentSheet);
  sheet->printerName_ = printerName;
  sheet->printer_ = hPrinter;
  std::optional<StoredDevmode> stored = UserSettings(hPrinter);
  sheet->publicDM_ = stored ? stored->publicDM : DefaultDevmode(printerName);
  std::optional<std::vector<BYTE>> privateDM = PluginPrivateDevmode(
      [plugin](DWORD mode, POEMDMPARAM param) { return plugin->DevMode(mode, param); }, hPrinter, sheet->publicDM_,
      stored ? stored->privateDM : std::vector<BYTE>(), error);
  if (!privateDM) return nullptr;
  // Must be in place before BuildTree and OpenPages, which hand out privateDM_.data(); resizing
  // the vector later would leave those pointers dangling.
  sheet->privateDM_ = std::move(*privateDM);
  sheet->heap_ = HeapCreate(0, 0, 0);
  if (sheet->heap_ == nullptr) {
    *error = "no heap for the property sheet";
    return nullptr;
  }
  if (!sheet->BuildTree(plugin, stored ? stored->driverSelections : std::vector<LONG>(), error)) return nullptr;
  // The person is on the page of the items from the start.
  sheet->Callback(CPSUICB_REASON_SETACTIVE, nullptr, 0);
  sheet->OpenPages(plugin);
  return sheet;
}

DocumentSheet::~DocumentSheet() {
  // The pages go first, since they were given heap_ and whatever was allocated from it ends with
  // HeapDestroy.
  pages_.reset();
  if (heap_ != nullptr) HeapDestroy(heap_);
}

// A plug-in that adds no pages leaves the sheet with the option tree alone.
void DocumentSheet::OpenPages(IPrintOemUI* plugin) {
  // The block points at the sheet's own members, so the pages and the option items work on the
  // same two DEVMODE parts.
  pageParam_ = {sizeof pageParam_, nullptr, printer_, printerName_.data(), nullptr, heap_, &publicDM_,
                privateDM_.data(), nullptr, 0, nullptr};
  std::string ignored;
  pages_ = PluginPages::Open(
      [plugin](PPROPSHEETUI_INFO info, LPARAM lParam) { return plugin->DocumentPropertySheets(info, lParam); },
      &pageParam_, &ignored);
}

bool DocumentSheet::BuildTree(IPrintOemUI* plugin, const std::vector<LONG>& driverSelections, std::string* error) {
  papers_ = ModelPapers(printer_);
  driverItems_ = MakeDriverItems(publicDM_, driverSelections, papers_);
  param_.cbSize = sizeof param_;
  param_.hPrinter = printer_;
  param_.pPrinterName = printerName_.data();
  param_.hOEMHeap = heap_;
  param_.pPublicDM = &publicDM_;
  param_.pOEMDM = privateDM_.data();
  // The first call asks for the number of items in cOEMOptItems; the second, below, passes the
  // slots to fill and is skipped when that number is 0.
  if (FAILED(plugin->CommonUIProp(OEMCUIP_DOCPROP, &param_))) {
    *error = "the plug-in gave no count of its option items";
    return false;
  }
  tree_.clear();
  for (const DriverItem& d : driverItems_) tree_.push_back(d.item);
  // The tree gets its full size before pointers into it are taken, as growing it later could move
  // the items. With 5 driver items and 3 from the plug-in it holds 8, and the plug-in's start at
  // index 5.
  tree_.resize(driverItems_.size() + param_.cOEMOptItems);
  param_.pDrvOptItems = tree_.data();
  param_.cDrvOptItems = static_cast<DWORD>(driverItems_.size());
  param_.pOEMOptItems = param_.cOEMOptItems != 0 ? tree_.data() + driverItems_.size() : nullptr;
  if (param_.cOEMOptItems != 0 && FAILED(plugin->CommonUIProp(OEMCUIP_DOCPROP, &param_))) {
    *error = "the plug-in refused to fill its option items";
    return false;
  }
  return true;
}

std::span<const OPTITEM> DocumentSheet::DriverTree() const {
  return std::span<const OPTITEM>(tree_).first(driverItems_.size());
}

LONG DocumentSheet::Callback(WORD reason, POPTITEM current, LONG oldSel) {
  // The public DEVMODE follows Unidrv's items before the plug-in looks.
  WriteDriverItems(DriverTree(), papers_, publicDM_);
  if (param_.OEMCUIPCallback == nullptr) return CPSUICB_ACTION_NONE;
  CPSUICBPARAM cb{};
  cb.cbSize = sizeof cb;
  cb.Reason = reason;
  cb.pOptItem = tree_.data();
  cb.cOptItem = static_cast<WORD>(tree_.size());
  cb.pCurItem = current;
  cb.OldSel = oldSel;
  return param_.OEMCUIPCallback(&cb, &param_);
}

bool DocumentSheet::Select(size_t position, LONG selection) {
  if (closed_ || position >= tree_.size()) return false;
  OPTITEM& item = tree_[position];
  const bool counted = item.pOptType != nullptr && item.pOptType->Type == TVOT_UDARROW;
  const LONG count = item.pOptType != nullptr ? item.pOptType->Count : 0;
  // An up-down item is held to the copy limits, other kinds to their number of choices: a Count of
  // 4 accepts 0 to 3. An item without a type counts 0 and so refuses any selection.
  if (counted ? selection < kMinCopies || selection > kMaxCopies : selection < 0 || selection >= count) return false;
  const LONG old = item.Sel;
  item.Sel = selection;
  item.Flags |= OPTIF_CHANGED;
  Callback(CPSUICB_REASON_SEL_CHANGED, &item, old);
  return true;
}

bool DocumentSheet::SetCollate(bool collate) {
  for (size_t i = 0; i < driverItems_.size() && !closed_; ++i) {
    OPTITEM& item = tree_[i];
    // The first driver item with a check box is taken; the plug-in's items lie beyond the loop's
    // end.
    if (item.pExtChkBox == nullptr) continue;
    item.Flags = collate ? item.Flags | OPTIF_ECB_CHECKED : item.Flags & ~OPTIF_ECB_CHECKED;
    item.Flags |= OPTIF_CHANGED;
    Callback(CPSUICB_REASON_ECB_CHANGED, &item, item.Sel);
    return true;
  }
  return false;
}

bool DocumentSheet::Apply() {
  if (closed_) return false;
  // The callback and the pages run before the parts are joined, so what they write to either
  // DEVMODE part is stored too.
  Callback(CPSUICB_REASON_APPLYNOW, nullptr, 0);
  for (size_t i = 0; pages_ && i < pages_->PageCount(); ++i) pages_->Notify(i, PSN_APPLY);
  std::vector<BYTE> settings = JoinStoredDevmode(publicDM_, DriverSelections(DriverTree()), privateDM_);
  // The record holds just a pointer, so settings must outlive the SetPrinterW call.
  PRINTER_INFO_9W info{reinterpret_cast<LPDEVMODEW>(settings.data())};
  return SetPrinterW(printer_, 9, reinterpret_cast<LPBYTE>(&info), 0) != FALSE;
}

bool DocumentSheet::Ok() {
  if (closed_) return false;
  Callback(CPSUICB_REASON_KILLACTIVE, nullptr, 0);
  const bool stored = Apply();
  // Set after Apply, which refuses a closed sheet, and set even when storing failed, so Ok cannot
  // be repeated.
  closed_ = true;
  return stored;
}

void DocumentSheet::Cancel() { closed_ = true; }

// Gives the positions in ascending order and clears their flags, so a second call with no change
// in between returns an empty list.
std::vector<size_t> DocumentSheet::TakeChanged() {
  std::vector<size_t> changed;
  for (size_t i = 0; i < tree_.size(); ++i) {
    if ((tree_[i].Flags & OPTIF_CHANGED) == 0) continue;
    tree_[i].Flags &= ~OPTIF_CHANGED;
    changed.push_back(i);
  }
  return changed;
}
