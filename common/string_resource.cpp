#include "common/string_resource.h"

#include <string_view>

#include "common/debug_output.h"
#include "platform/ui/dialog.h"
#include "platform/win/format.h"
#include "platform/win/memory.h"

namespace {

constexpr DWORD kTextUnits = MAX_PATH;
// Ids below this name a title (T%03d), the others an item or control
// (I%04d).
constexpr int kFirstItemId = 180;

const char16_t* BuiltInName(int index) {
  switch (index) {
    case 2:
      return u"Other Settings";
    case 4:
      return u"Image Processing";
    case 6:
      return u"Rotate by 180 degree";
    case 7:
      return u"User Defined Size";
    case 9:
      return u"About";
    default:
      return u"";
  }
}

// Pages follow the configured language; Unidrv's option tree, where the
// two items go, follows the system default locale.
bool ReadsConfiguredLanguage(int index) { return index == 2 || index == 7 || index == 9; }

}  // namespace

LPWSTR GetStringResource(const SharedBuildTable& names, HANDLE heap, int index, int id) {
  auto* text = static_cast<LPWSTR>(HeapAlloc(heap, HEAP_ZERO_MEMORY, kTextUnits * sizeof(WCHAR)));
  if (text == nullptr) {
    DBGMSG(DBG_WARNING, UIERRORTEXT("GetStringResource() failed to allocate string buffer!"));
    return nullptr;
  }
  WCHAR key[16] = {};
  wsprintfW(key, id < kFirstItemId ? u"T%03d" : u"I%04d", id);
  const std::u16string path = LanguageTextFilePath(
      names, ReadsConfiguredLanguage(index) ? g_TextState.configuredLanguage : g_TextState.localeLanguage);
  ReadTextValue(path, SECTION_DLG_MSG, key, BuiltInName(index), text, kTextUnits);

  const size_t length = std::u16string_view(text).size();
  if (length == 0) {
    DBGMSG(DBG_WARNING, UIERRORTEXT("GetStringResource() failed to load string resource %d!"), index);
    HeapFree(heap, 0, text);
    return nullptr;
  }
  // A block that cannot shrink is kept as it is.
  if (void* smaller = HeapReAlloc(heap, 0, text, (length + 1) * sizeof(WCHAR))) text = static_cast<LPWSTR>(smaller);
  return text;
}

void SetDlgTextFromRes(HWND page, int id) {
  WCHAR current[kTextUnits] = {};
  GetDlgItemTextW(page, id, current, kTextUnits);
  WCHAR key[16] = {};
  wsprintfW(key, u"I%04d", id);
  WCHAR text[kTextUnits] = {};
  ReadTextValue(g_TextState.textFilePath, SECTION_DLG_MSG, key, current, text, kTextUnits);
  SetDlgItemTextW(page, id, text);
}
