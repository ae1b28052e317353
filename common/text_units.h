// UTF-16 texts in fixed-size fields of records and buffers.
#pragma once

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "platform/win/types.h"

// The first units of text, at most maxUnits of them, never ending between
// the two halves of a surrogate pair.
constexpr std::u16string_view CutUtf16(std::u16string_view text, size_t maxUnits) {
  if (text.size() <= maxUnits) return text;
  size_t cut = maxUnits;
  if (cut > 0 && text[cut - 1] >= 0xD800 && text[cut - 1] <= 0xDBFF) --cut;
  return text.substr(0, cut);
}

// The text of a field up to its terminator (or the field's end).
template <size_t N>
std::u16string_view FieldText(const std::array<WCHAR, N>& field) {
  auto end = std::find(field.begin(), field.end(), u'\0');
  return std::u16string_view(field.data(), static_cast<size_t>(end - field.begin()));
}

// Stores text cut to the field (leaving room for the terminator); the rest
// of the field is cleared.
inline void SetFieldText(std::span<WCHAR> field, std::u16string_view text) {
  if (field.empty()) return;
  std::fill(field.begin(), field.end(), u'\0');
  const std::u16string_view kept = CutUtf16(text, field.size() - 1);
  std::copy(kept.begin(), kept.end(), field.begin());
}
