#include "setup/net_devices.h"

#include <algorithm>

#include "platform/win/profile.h"
#include "setup/install_paths.h"

namespace {

constexpr size_t kPortNameChars = 48;
// No parameter file of the component's comes near this; past it the value
// is taken as far as it was read.
constexpr size_t kMostNetDevicesChars = size_t{1} << 20;

bool PortNameCharacter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'.' ||
         c == u'-' || c == u'_' || c == u':';
}

void AddEntry(std::vector<std::u16string>& entries, std::u16string_view entry) {
  if (!entry.empty() && entry.size() <= kDeviceEntryChars) entries.emplace_back(entry);
}

}  // namespace

std::u16string NetParamFile() { return DataFile(kNetParamFileName); }

std::u16string ReadNetDevices(const std::u16string& file) {
  // The value is read whole: a buffer the value fills to its last unit
  // may have cut it, so it is read again in a larger one.
  std::u16string value(MAX_PATH, u'\0');
  for (;;) {
    const DWORD size = static_cast<DWORD>(value.size());
    const DWORD length = GetPrivateProfileStringW(u"mdns", u"net_devices", u"", value.data(), size, file.c_str());
    if (length + 1 < size || size >= kMostNetDevicesChars) {
      value.resize(length);
      return value;
    }
    value.resize(value.size() * 2);
  }
}

std::vector<std::u16string> SplitNetDevices(std::u16string_view value) {
  std::vector<std::u16string> entries;
  for (size_t separator = value.find(u';'); separator != std::u16string_view::npos && separator != 0;
       separator = value.find(u';')) {
    AddEntry(entries, value.substr(0, separator));
    value.remove_prefix(separator + 1);
  }
  AddEntry(entries, value);
  return entries;
}

std::u16string DeviceEntryAddress(std::u16string_view entry) {
  const size_t open = entry.rfind(u'(');
  if (open == std::u16string_view::npos) return {};
  std::u16string_view inside = entry.substr(open + 1);
  inside = inside.substr(0, inside.find(u')'));
  std::u16string address(inside);
  std::erase(address, u'-');
  return address;
}

std::optional<std::u16string> DeviceEntryPortName(std::u16string_view entry) {
  std::u16string name = DeviceEntryAddress(entry);
  if (name.empty()) name = entry;
  if (name.empty() || name.size() > kPortNameChars || !std::all_of(name.begin(), name.end(), PortNameCharacter)) {
    return std::nullopt;
  }
  return name;
}
