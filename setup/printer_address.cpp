#include "setup/printer_address.h"

namespace {

// One field of the address: "0" or 1 to 255 without a leading zero.
bool IsAddressField(std::u16string_view field) {
  if (field.empty() || field.size() > 3 || (field.size() > 1 && field.front() == u'0')) return false;
  unsigned value = 0;
  for (char16_t c : field) {
    if (c < u'0' || c > u'9') return false;
    value = value * 10 + static_cast<unsigned>(c - u'0');
  }
  return value <= 255;
}

}  // namespace

bool IsPrinterAddress(std::u16string_view text) {
  if (text == u"0.0.0.0") return false;
  for (int field = 0; field < 4; ++field) {
    const size_t dot = text.find(u'.');
    const bool last = field == 3;
    // The first three fields need a dot after them and the fourth must have none, so 1.2.3 and
    // 1.2.3.4.5 both fail here.
    if (last != (dot == std::u16string_view::npos)) return false;
    if (!IsAddressField(text.substr(0, dot))) return false;
    if (!last) text.remove_prefix(dot + 1);
  }
  return true;
}
