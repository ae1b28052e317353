/*
 * Turns UTF-16 strings into bytes, low byte first, each closed by a two-byte null.
 */
#include "platform/win/sim/wide_bytes.h"

namespace {

void Append(std::vector<BYTE>& bytes, const std::u16string& text) {
  for (char16_t unit : text) {
    bytes.push_back(static_cast<BYTE>(unit & 0xFF));
    bytes.push_back(static_cast<BYTE>(unit >> 8));
  }
  bytes.push_back(0);
  bytes.push_back(0);
}

}  // namespace

std::vector<BYTE> WideStringBytes(const std::u16string& text) {
  std::vector<BYTE> bytes;
  Append(bytes, text);
  return bytes;
}

std::vector<BYTE> MultiStringBytes(const std::vector<std::u16string>& texts) {
  std::vector<BYTE> bytes;
  for (const std::u16string& text : texts) Append(bytes, text);
  // One more null ends the list: "A" and "B" give 41 00 00 00 42 00 00 00 00 00, and an empty list
  // gives just 00 00.
  bytes.push_back(0);
  bytes.push_back(0);
  return bytes;
}
