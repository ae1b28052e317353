/*
 * Converts between native and managed strings, treating the native text as UTF-8.
 */
#include "platform/clr/marshal.h"

#include "platform/win/memory.h"
#include "platform/win/strings.h"

#include <cstring>

namespace clr {

String StringFromAnsi(LPCSTR text) { return Utf8ToUtf16(NarrowView(text)); }

LPSTR StringToHGlobalAnsi(const String& text) {
  if (!text) return nullptr;
  const std::string ansi = Utf16ToUtf8(*text);
  // The extra byte holds the terminating zero: "abc" takes 4 bytes.
  auto copy = static_cast<LPSTR>(LocalAlloc(LMEM_FIXED, ansi.size() + 1));
  if (copy == nullptr) throw std::bad_alloc();
  std::memcpy(copy, ansi.c_str(), ansi.size() + 1);
  return copy;
}

}  // namespace clr
