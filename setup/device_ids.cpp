/*
 * Walks a device set and hands each device to a visitor with its first hardware id, until the
 * visitor accepts one.
 */
#include "setup/device_ids.h"

#include <vector>

#include "platform/win/errors.h"
#include "setup/usb_ids.h"

std::u16string FirstHardwareIdLower(HDEVINFO set, SP_DEVINFO_DATA& device) {
  DWORD needed = 0;
  // The call without a buffer is meant to fail and report the size; any other outcome counts as no
  // id.
  if (SetupDiGetDeviceRegistryPropertyW(set, &device, SPDRP_HARDWAREID, nullptr, nullptr, 0, &needed) ||
      GetLastError() != ERROR_INSUFFICIENT_BUFFER || needed < sizeof(WCHAR)) {
    return {};
  }
  // The extra zero unit guarantees an end even if the stored list lacks one.
  std::vector<WCHAR> ids(needed / sizeof(WCHAR) + 1, 0);
  if (!SetupDiGetDeviceRegistryPropertyW(set, &device, SPDRP_HARDWAREID, nullptr, reinterpret_cast<PBYTE>(ids.data()),
                                         needed, nullptr)) {
    return {};
  }
  return LowerCase(std::u16string(ids.data()));
}

bool FindDevice(HDEVINFO set, const std::function<bool(SP_DEVINFO_DATA&, const std::u16string&)>& visit) {
  // The record must carry its size before enumeration. It is reused for each device, so a visitor
  // that keeps it must copy it.
  SP_DEVINFO_DATA device{sizeof(SP_DEVINFO_DATA), {}, 0, 0};
  for (DWORD index = 0; SetupDiEnumDeviceInfo(set, index, &device); ++index) {
    if (visit(device, FirstHardwareIdLower(set, device))) return true;
  }
  return false;
}
