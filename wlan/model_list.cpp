/*
 * Narrows the [DeviceList] section of dev.ini to the models that can be used on this computer. The
 * spooler is asked once for its printers' driver names, and each key switched on in the section is
 * then compared with those names. Keys keep the order in which they were read.
 */
#include "wlan/model_list.h"

#include <algorithm>

#include "platform/holders/spooler_buffer.h"
#include "platform/spooler/winspool.h"
#include "platform/win/profile.h"
#include "wlan/dev_ini.h"

void GetInstalledDriverNames(std::vector<std::u16string>& drivers) {
  constexpr DWORD kFlags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_NETWORK;
  DWORD count = 0;
  std::vector<BYTE> buffer;
  if (!QuerySpoolerBuffer(buffer, [&](LPBYTE printers, DWORD size, LPDWORD needed) {
        return EnumPrintersW(kFlags, nullptr, 2, printers, size, needed, &count);
      })) {
    return;
  }
  // The records lie at the front of the buffer and their string pointers lead into the same
  // buffer, so the names are copied while it still exists.
  auto* printers = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
  for (DWORD i = 0; i < count; ++i) {
    // A printer without a driver name adds an empty string, which serves no model with a name.
    drivers.emplace_back(printers[i].pDriverName ? printers[i].pDriverName : u"");
  }
}

bool DriverServesModel(std::u16string_view driver, std::u16string_view model) {
  if (!driver.starts_with(model)) return false;
  // For the model "ABC", the driver "ABC_NET" leaves "_NET" and is accepted, while "ABCD" leaves
  // "D" and is not. The comparison is case-sensitive.
  std::u16string_view suffix = driver.substr(model.size());
  return suffix.empty() || suffix == u"_NET" || suffix == u"_WLAN";
}

std::vector<std::u16string> BuildModelList() {
  std::vector<std::u16string> models;
  std::vector<std::u16string> drivers;
  GetInstalledDriverNames(drivers);
  for (const std::u16string& key : ReadDevIniKeys(u"DeviceList")) {
    if (ReadDevIniInt(u"DeviceList", key.c_str(), 0) != 1) continue;
    bool served = std::any_of(drivers.begin(), drivers.end(),
                              [&](const std::u16string& driver) { return DriverServesModel(driver, key); });
    if (served) models.push_back(key);
  }
  return models;
}
