/*
 * Builds each BSTR as one malloc block of byte count, text and terminator, and hands out a pointer
 * to the text. Freeing and measuring step back by the same prefix, so they take only pointers made
 * here, never ones into the middle of a text.
 */
#include "platform/win/oleauto.h"

#include <cstdlib>
#include <cstring>

#include "platform/win/errors.h"

namespace {

// The length in bytes sits in the four bytes before the text.
constexpr size_t kPrefix = sizeof(UINT);

}  // namespace

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
  // Three characters take 4 + (3 + 1) × 2 = 12 bytes; the terminator is not part of the stored
  // count.
  auto* block = static_cast<BYTE*>(std::malloc(kPrefix + (static_cast<size_t>(length) + 1) * sizeof(OLECHAR)));
  if (!block) return nullptr;
  const UINT bytes = length * static_cast<UINT>(sizeof(OLECHAR));
  std::memcpy(block, &bytes, kPrefix);
  auto* chars = reinterpret_cast<OLECHAR*>(block + kPrefix);
  if (text) std::memcpy(chars, text, bytes);
  else std::memset(chars, 0, bytes);
  chars[length] = 0;
  return chars;
}

BSTR SysAllocString(const OLECHAR* text) {
  if (!text) return nullptr;
  UINT length = 0;
  while (text[length]) ++length;
  return SysAllocStringLen(text, length);
}

void SysFreeString(BSTR text) {
  if (text) std::free(reinterpret_cast<BYTE*>(text) - kPrefix);
}

UINT SysStringLen(BSTR text) {
  if (!text) return 0;
  UINT bytes = 0;
  std::memcpy(&bytes, reinterpret_cast<BYTE*>(text) - kPrefix, kPrefix);
  return bytes / static_cast<UINT>(sizeof(OLECHAR));
}

void VariantInit(VARIANT* value) {
  if (value) *value = VARIANT{};
}

HRESULT VariantClear(VARIANT* value) {
  if (!value) return E_INVALIDARG;
  // The tag decides whether the union holds an owned pointer; for other tags its bits must not be
  // freed.
  if (value->vt == VT_BSTR) SysFreeString(value->bstrVal);
  *value = VARIANT{};
  return S_OK;
}
