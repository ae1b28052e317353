/*
 * Compares identifiers, writes them as text and keeps the atomic counts that reference counting
 * rests on.
 */
#include "platform/win/com.h"

#include <cstring>

// IsEqualGUID compares raw memory, which is right only while the structure has no padding.
static_assert(sizeof(GUID) == 16, "an identifier is one 16-byte block");

BOOL IsEqualGUID(REFGUID a, REFGUID b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }

namespace {

constexpr int kGuidTextChars = 38;  // without the terminator

WCHAR* PutHex(WCHAR* out, ULONGLONG value, int digits) {
  static const char kDigits[] = "0123456789ABCDEF";
  // Filled from the back, because the lowest digit comes off first: 0x2F writes F, then 2. Leading
  // zeros are kept.
  for (int i = digits - 1; i >= 0; --i) {
    out[i] = static_cast<WCHAR>(kDigits[value & 0xF]);
    value >>= 4;
  }
  return out + digits;
}

}  // namespace

int StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax) {
  if (lpsz == nullptr || cchMax < kGuidTextChars + 1) return 0;
  WCHAR* p = lpsz;
  *p++ = u'{';
  p = PutHex(p, rguid.Data1, 8);
  *p++ = u'-';
  p = PutHex(p, rguid.Data2, 4);
  *p++ = u'-';
  p = PutHex(p, rguid.Data3, 4);
  *p++ = u'-';
  for (int i = 0; i < 8; ++i) {
    // The first two bytes of Data4 form the fourth group, the other six the last.
    if (i == 2) *p++ = u'-';
    p = PutHex(p, rguid.Data4[i], 2);
  }
  *p++ = u'}';
  *p = 0;
  return kGuidTextChars + 1;
}

// Answers the new value, so a count that reaches 0 is seen by exactly one caller.
LONG InterlockedIncrement(LONG volatile* addend) { return __atomic_add_fetch(addend, 1, __ATOMIC_SEQ_CST); }

LONG InterlockedDecrement(LONG volatile* addend) { return __atomic_sub_fetch(addend, 1, __ATOMIC_SEQ_CST); }
