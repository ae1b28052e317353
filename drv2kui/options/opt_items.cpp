/*
 * Builds the option tree's blocks with only their sizes, counts and links filled in, and keeps the
 * single help path that the items share. AddCustomUIHelp_W3 stores a pointer to g_HelpPath rather
 * than a copy, so a later BuildHelpPath also changes what earlier items name.
 */
#include "drv2kui/options/opt_items.h"

#include <cstring>
#include <string>

#include "common/debug_output.h"
#include "common/text_files.h"
#include "platform/win/folders.h"
#include "platform/win/memory.h"
#include "platform/win/strings.h"

namespace {

constexpr char16_t SECTION_FILENAME[] = u"FILENAME";
constexpr char16_t KEY_FN_DRV_HLP[] = u"FN_DRV_HLP";
constexpr char16_t kDefaultHelpFile[] = u"K4ZZR2HL.HLP";
constexpr DWORD kHelpFileUnits = 16;

}  // namespace

WCHAR g_HelpPath[MAX_PATH] = {};

DWORD InitOptItems(POPTITEM items, DWORD count) {
  // Clearing has to come before the sizes are set, as it would wipe them.
  std::memset(items, 0, sizeof(OPTITEM) * count);
  for (DWORD i = 0; i < count; ++i) items[i].cbSize = sizeof(OPTITEM);
  return count;
}

// Gives both blocks or neither: without the parameter array, the type goes back to the heap.
POPTTYPE CreateOptType(HANDLE heap, WORD count) {
  auto* type = static_cast<POPTTYPE>(HeapAlloc(heap, HEAP_ZERO_MEMORY, sizeof(OPTTYPE)));
  if (type == nullptr) {
    DBGMSG(DBG_WARNING, UIERRORTEXT("CreateOptType() failed to allocated memory for OPTTYPE!"));
    return nullptr;
  }
  type->cbSize = sizeof(OPTTYPE);
  type->Count = count;
  type->pOptParam = static_cast<POPTPARAM>(HeapAlloc(heap, HEAP_ZERO_MEMORY, sizeof(OPTPARAM) * count));
  if (type->pOptParam == nullptr) {
    DBGMSG(DBG_WARNING, UIERRORTEXT("CreateOptType() failed to allocated memory for OPTPARAMs!"));
    HeapFree(heap, 0, type);
    return nullptr;
  }
  for (WORD i = 0; i < count; ++i) type->pOptParam[i].cbSize = sizeof(OPTPARAM);
  return type;
}

POIEXT CreateOIExt(HANDLE heap) {
  auto* ext = static_cast<POIEXT>(HeapAlloc(heap, HEAP_ZERO_MEMORY, sizeof(OIEXT)));
  if (ext != nullptr) ext->cbSize = sizeof(OIEXT);
  return ext;
}

// An OIEXT the item already has is kept and pointed at the help file. On failure the item's flags
// and help index stay as they were.
BOOL AddCustomUIHelp_W3(HANDLE, HANDLE heap, HANDLE, POPTITEM item, DWORD helpIndex) {
  if (item->pOIExt == nullptr) item->pOIExt = CreateOIExt(heap);
  if (item->pOIExt == nullptr) {
    DBGMSG(DBG_WARNING, UIERRORTEXT("AddCustomUIHelp_W3() Error Allocation Failed."));
    return FALSE;
  }
  item->pOIExt->pHelpFile = g_HelpPath;
  item->Flags |= OPTIF_HAS_POIEXT;
  item->HelpIndex = helpIndex;
  return TRUE;
}

void BuildHelpPath() {
  WCHAR system[MAX_PATH] = {};
  GetSystemDirectoryW(system, MAX_PATH);
  WCHAR file[kHelpFileUnits] = {};
  // The built-in name takes 12 of the 16 units, plus one for its terminator.
  ReadTextValue(g_TextState.textFilePath, SECTION_FILENAME, KEY_FN_DRV_HLP, kDefaultHelpFile, file, kHelpFileUnits);
  const std::u16string path = std::u16string(WideView(system)) + u"\\" + std::u16string(WideView(file));
  CopyTerminated(std::u16string_view(path), g_HelpPath, MAX_PATH);
}
