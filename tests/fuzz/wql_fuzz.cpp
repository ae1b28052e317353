// WQL texts: a query parses or is refused, and a parsed LIKE pattern matches
// its own value's text without trouble.
#include <cstdint>
#include <string>

#include "platform/devices/sim/wql.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string text;
  for (size_t i = 0; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  if (const auto query = ParseWql(text); query && query->where && query->where->like) {
    LikeMatches(query->where->value, query->where->pattern);
  }
  if (const auto pattern = ParseLikePattern(text)) LikeMatches(text, *pattern);
  return 0;
}
