/*
 * Adds two items, image processing and 180-degree rotation, to the document property sheet and
 * carries the sheet's selections into the DEVMODEs and the settings file. The host calls
 * hrDocumentPropertyPage once without an item array to learn the count and again to have it
 * filled. After that DocUICB2 receives the sheet's events and runs ApplyOptItem over the items.
 * The filling call also sets opt_advanced and opt_dither, the positions by which two of Unidrv's
 * items are recognised, so it must come before the callbacks.
 */
#include "drv2kui/options/doc_options.h"

#include <string>

#include "common/build_table.h"
#include "common/debug_output.h"
#include "common/hook_guard.h"
#include "common/item_names.h"
#include "common/oemdev.h"
#include "common/settings_file.h"
#include "common/string_resource.h"
#include "common/text_files.h"
#include "drv2kui/devmode/paper_maps.h"
#include "drv2kui/devmode/private_part.h"
#include "drv2kui/devmode/ui_devmode.h"
#include "drv2kui/options/opt_items.h"
#include "platform/win/errors.h"
#include "platform/win/profile.h"
#include "platform/win/strings.h"

namespace {

// Positions assumed when the host's list has fewer than two items without a DMPubID.
constexpr DWORD kDefaultOptAdvanced = 5;
constexpr DWORD kDefaultOptDither = 8;

// Copies run 1..999 and wrap at both ends.
constexpr LONG kMaxCopies = 999;

constexpr ULONG_PTR kRotateOffIcon = 64023;
constexpr ULONG_PTR kRotateOnIcon = 64024;

// What an item is made of beyond its selection.
struct OemItem {
  BYTE dmPubId;
  int nameIndex;
  int nameId;
  BYTE type;
  DWORD helpIndex;
};
constexpr OemItem kImageProcessingItem = {DMPUB_IMAGE_PROCESSING, 4, 1247, TVOT_LISTBOX, 1067};
constexpr OemItem kRotateItem = {DMPUB_ROTATE180, 6, 1251, TVOT_2STATES, 1074};

std::span<BYTE> PrivatePart(POEMCUIPPARAM p) { return ::PrivatePart(p->pOEMDM); }

template <class Change>
void ChangePrivate(POEMCUIPPARAM p, Change&& change) {
  ChangePrivatePart(p->pOEMDM, std::forward<Change>(change));
}

void WriteJobInfo(const char16_t* key, LONG value) {
  // The profile call takes wide text, so the section name and the number are converted first.
  const std::u16string section = Utf8ToUtf16(SECTION_JOBINFO);
  const std::u16string text = Utf8ToUtf16(std::to_string(value));
  WritePrivateProfileStringW(section.c_str(), key, text.c_str(), SettingsFilePath().c_str());
}

// The first item without a DMPubID is taken as advanced, the second as dither, and the search
// stops there. With such items at 3 and 7 the positions become 3 and 7; with one at 3 only, dither
// stays 8.
void FindUnnamedItems(POEMCUIPPARAM p) {
  opt_advanced = kDefaultOptAdvanced;
  opt_dither = kDefaultOptDither;
  bool advancedFound = false;
  for (DWORD i = 0; p->pDrvOptItems != nullptr && i < p->cDrvOptItems; ++i) {
    if (p->pDrvOptItems[i].DMPubID != DMPUB_NONE) continue;
    if (!advancedFound) {
      opt_advanced = i;
      advancedFound = true;
    } else {
      opt_dither = i;
      break;
    }
  }
}

// One of the two items: its name, its values' names (and icons) and help.
void FillItem(POEMCUIPPARAM p, OPTITEM& item, const OemItem& what, LONG sel, const WCHAR* const* names,
              const ULONG_PTR* icons, WORD count) {
  item.Level = 1;
  item.DMPubID = what.dmPubId;
  item.HelpIndex = 0;
  // Without this flag the sheet would not report changes of the item to DocUICB2.
  item.Flags = OPTIF_CALLBACK;
  item.pName = GetStringResource(g_SharedBuild, p->hOEMHeap, what.nameIndex, what.nameId);
  item.Sel = sel;
  item.pOptType = CreateOptType(p->hOEMHeap, count);
  // If no option type could be made, the item keeps its name and help but has no values.
  if (item.pOptType != nullptr) {
    item.pOptType->Type = what.type;
    for (WORD i = 0; i < count; ++i) {
      // Only the pointer is stored, so the text must outlive the sheet. FillItems' arrays may be
      // local because the names they point to are global.
      item.pOptType->pOptParam[i].pData = const_cast<LPWSTR>(names[i]);
      if (icons != nullptr) item.pOptType->pOptParam[i].IconID = icons[i];
    }
  }
  AddCustomUIHelp_W3(p->hPrinter, p->hOEMHeap, p->hModule, &item, what.helpIndex);
}

void FillItems(POEMCUIPPARAM p, const OEMDEV& record) {
  const WCHAR* imageNames[IMAGE_PROCESSING_NAME_COUNT];
  for (int i = 0; i < IMAGE_PROCESSING_NAME_COUNT; ++i) imageNames[i] = g_ImageProcessingNames[i].data();
  FillItem(p, p->pOEMOptItems[0], kImageProcessingItem, record.Brightness, imageNames, nullptr,
           IMAGE_PROCESSING_NAME_COUNT);

  const WCHAR* rotateNames[] = {g_RotateNames[0].data(), g_RotateNames[1].data()};
  const ULONG_PTR rotateIcons[] = {kRotateOffIcon, kRotateOnIcon};
  FillItem(p, p->pOEMOptItems[1], kRotateItem, record.Rotate180, rotateNames, rotateIcons, 2);
}

// The count from the copies item's new value N and old value O.
LONG CopiesRule(LONG n, LONG old) {
  // One step up from 999 wraps to 1, but a larger jump stops at the limit: 999 to 1000 gives 1,
  // 500 to 1200 gives 999.
  if (n > kMaxCopies) return old == kMaxCopies && n == kMaxCopies + 1 ? 1 : kMaxCopies;
  // A change that reports 1 both before and after is taken as a step down from 1 and wraps to 999.
  if (n == 1 && old == 1) return kMaxCopies;
  return n;
}

void ApplyAll(PCPSUICBPARAM cb, POEMCUIPPARAM p) {
  // The index goes along because AppliedAs knows some items by position alone.
  for (WORD i = 0; cb->pOptItem != nullptr && i < cb->cOptItem; ++i) ApplyOptItem(&cb->pOptItem[i], i, p);
}

// The DMPubID an item is applied as: Unidrv's items without one count by
// their position.
BYTE AppliedAs(const OPTITEM& item, DWORD position) {
  // An item's own DMPubID comes first; position counts only for items without one.
  if (item.DMPubID != DMPUB_NONE) return item.DMPubID;
  if (position == opt_advanced) return DMPUB_ADVANCED;
  if (position == opt_dither) return DMPUB_DITHERTYPE;
  return DMPUB_NONE;
}

}  // namespace

// These are shared by the whole module and set anew by each filling call.
DWORD opt_advanced = kDefaultOptAdvanced;
DWORD opt_dither = kDefaultOptDither;

HRESULT hrOEMPropertyPage(DWORD dwMode, POEMCUIPPARAM pOEMUIParam) {
  // A document request with a null parameter falls through to the invalid-parameter answer.
  if (dwMode == OEMCUIP_DOCPROP && pOEMUIParam != nullptr) return hrDocumentPropertyPage(pOEMUIParam);
  if (dwMode == OEMCUIP_PRNPROP) {
    DBGMSG(DBG_VERBOSE, UITEXT("hrPrinterPropertyPage(), return=E_NOTIMPL"));
    return E_NOTIMPL;
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return E_FAIL;
}

HRESULT hrDocumentPropertyPage(POEMCUIPPARAM p) {
  // Without an array this is the counting call, and nothing else is touched.
  if (p->pOEMOptItems == nullptr) {
    p->cOEMOptItems = OEM_OPT_ITEM_COUNT;
    return S_OK;
  }
  p->OEMCUIPCallback = &GuardedHook<&DocUICB2, CPSUICB_ACTION_NONE>::Call;
  FindUnnamedItems(p);
  // Get_CustomForms works on the same record that receives its result, so both are written back
  // together. Without a private part the forms are still read, but the record is dropped.
  ChangePrivate(p, [&](OEMDEV& r) { r.user.last = static_cast<SHORT>(Get_CustomForms(p->hPrinter, r)); });
  InitOptItems(p->pOEMOptItems, p->cOEMOptItems);
  InitDatFilePaths(g_SharedBuild);
  BuildHelpPath();
  ChangePrivate(p, [&](OEMDEV& r) {
    // The zoom paper follows the paper only while zoom is off.
    if (p->pPublicDM != nullptr && r.ZoomOptions == 0 && p->pPublicDM->dmPaperSize != r.ZoomPaperSize)
      r.ZoomPaperSize = p->pPublicDM->dmPaperSize;
  });
  // An array too small for both items gets none.
  if (p->cOEMOptItems >= OEM_OPT_ITEM_COUNT) {
    // Decoded here, after both changes above, so that the items start from the stored result.
    FillItems(p, OEMDEV::Decode(PrivatePart(p)));
  }
  return S_OK;
}

LONG DocUICB2(PCPSUICBPARAM cb, POEMCUIPPARAM p) {
  if (cb == nullptr || p == nullptr) return CPSUICB_ACTION_NONE;
  POPTITEM current = cb->pCurItem;
  switch (cb->Reason) {
    case CPSUICB_REASON_SEL_CHANGED:
      if (current != nullptr) {
        // The flag marks the item and the returned action makes the sheet look for marked items;
        // the corrected copy count shows only with both.
        current->Flags |= OPTIF_CHANGED;
        if (current->DMPubID == DMPUB_COPIES_COLLATE) current->Sel = CopiesRule(current->Sel, cb->OldSel);
      }
      return CPSUICB_ACTION_OPTIF_CHANGED;
    case CPSUICB_REASON_ECB_CHANGED:
      if (current != nullptr) {
        current->Flags |= OPTIF_CHANGED;
        // The check box goes into the private record at once, whereas selections wait for
        // ApplyAll.
        if (current->DMPubID == DMPUB_COPIES_COLLATE)
          ChangePrivate(p, [&](OEMDEV& r) { r.Collate = (current->Flags & OPTIF_ECB_CHECKED) != 0 ? 1 : 0; });
      }
      return CPSUICB_ACTION_OPTIF_CHANGED;
    case CPSUICB_REASON_APPLYNOW:
      ApplyAll(cb, p);
      return CPSUICB_ACTION_ITEMS_APPLIED;
    case CPSUICB_REASON_SETACTIVE:
      // Applying comes first: RefreshOEMOptItems overwrites the two items' selections from the
      // record, and a choice not yet applied would be lost.
      ApplyAll(cb, p);
      RefreshOEMOptItems(p);
      return CPSUICB_ACTION_OPTIF_CHANGED;
    case CPSUICB_REASON_KILLACTIVE:
      ApplyAll(cb, p);
      return CPSUICB_ACTION_ITEMS_APPLIED;
    default:
      return CPSUICB_ACTION_NONE;
  }
}

BOOL ApplyOptItem(POPTITEM item, DWORD position, POEMCUIPPARAM p) {
  // Only the low 16 bits count, the width of the DEVMODE fields.
  const SHORT s = static_cast<SHORT>(item->Sel & 0xFFFF);
  PDEVMODEW publicDM = p->pPublicDM;
  // Each item reads and writes the private part by itself, so one pass over the items adds up
  // their changes.
  ChangePrivate(p, [&](OEMDEV& r) {
    switch (AppliedAs(*item, position)) {
      case DMPUB_ORIENTATION:
        r.Orientation = s != 0 ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        break;
      case DMPUB_COPIES_COLLATE:
        // Without a public DEVMODE the whole item is skipped, the settings file included.
        if (publicDM == nullptr) break;
        publicDM->dmCopies = s;
        r.Copies = publicDM->dmCopies;
        r.Collate = publicDM->dmCollate;
        WriteJobInfo(u"Copies", publicDM->dmCopies);
        break;
      case DMPUB_DEFSOURCE:
        // Rows 0 and 1 both store 0 and row 2 stores 1, while the settings file gets the row
        // itself.
        r.PaperSource = s > 0 ? static_cast<SHORT>(s - 1) : 0;
        WriteJobInfo(u"PaperSource", s);
        break;
      case DMPUB_PRINTQUALITY:
        // Only the horizontal resolution varies: 1200 x 600 for row 1, 600 x 600 for the others.
        r.xResolution = s == 1 ? 1200 : 600;
        r.yResolution = 600;
        break;
      case DMPUB_FORMNAME:
        // The form's row goes to the settings file only; neither DEVMODE is changed here.
        WriteJobInfo(u"PaperSize", s);
        WriteJobInfo(u"ZoomPaperSize", s);
        break;
      case DMPUB_MEDIATYPE:
        // The record takes the media code and the file the row: row 2 gives 359 and 2. A row
        // outside the list gives 357.
        r.PaperType = MediaSel2Type(s);
        WriteJobInfo(u"PaperType", s);
        break;
      case DMPUB_DITHERTYPE:
        // Row 0 switches dithering off and leaves type 2; row 1 gives on with type 0, row 3 on
        // with type 2.
        r.Dither = s != 0 ? 1 : 0;
        r.Dithering = s != 0 ? static_cast<SHORT>(s - 1) : 2;
        break;
      case DMPUB_NUP:
        // Row 0 clears layout and frame together. Any other row sets both to 1, and NupPages keeps
        // the row number.
        r.PrintLayout = s != 0 ? 1 : 0;
        r.NupPages = s;
        r.NupOrder = 0;
        r.NupFrame = s != 0 ? 1 : 0;
        break;
      case DMPUB_PAGEORDER:
        r.PageOrder = s;
        break;
      case DMPUB_IMAGE_PROCESSING:
        // Brightness holds this item's row, which FillItems and RefreshOEMOptItems read back.
        r.Brightness = s;
        break;
      case DMPUB_ROTATE180:
        r.Rotate180 = s;
        break;
      case DMPUB_ADVANCED:
        // The sense is reversed: row 0 stores 1, any other row 0.
        r.Advanced = s == 0 ? 1 : 0;
        break;
      default:
        break;
    }
  });
  return TRUE;
}

void RefreshOEMOptItems(POEMCUIPPARAM p) {
  std::span<BYTE> bytes = PrivatePart(p);
  // An array too small for both items was never filled, so it is left alone here as well.
  if (bytes.empty() || p->pOEMOptItems == nullptr || p->cOEMOptItems < OEM_OPT_ITEM_COUNT) return;
  const OEMDEV record = OEMDEV::Decode(bytes);
  // The positions must match FillItems: image processing at 0, rotation at 1.
  p->pOEMOptItems[0].Sel = record.Brightness;
  p->pOEMOptItems[1].Sel = record.Rotate180;
  p->pOEMOptItems[0].Flags |= OPTIF_CHANGED;
  p->pOEMOptItems[1].Flags |= OPTIF_CHANGED;
}
