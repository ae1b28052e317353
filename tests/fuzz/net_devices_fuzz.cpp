// Discovery lists: any net_devices value splits into entries of at most 259
// characters, and every entry either names a port of up to 48 safe
// characters or is refused.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "setup/net_devices.h"

namespace {

bool Safe(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'.' ||
         c == u'-' || c == u'_' || c == u':';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string value;
  for (size_t i = 0; i < size; ++i) value.push_back(static_cast<char16_t>(data[i]));
  for (const std::u16string& entry : SplitNetDevices(value)) {
    if (entry.empty() || entry.size() > kDeviceEntryChars) std::abort();
    DeviceEntryAddress(entry);
    if (const auto port = DeviceEntryPortName(entry)) {
      if (port->empty() || port->size() > 48) std::abort();
      for (char16_t c : *port) {
        if (!Safe(c)) std::abort();
      }
    }
  }
  return 0;
}
