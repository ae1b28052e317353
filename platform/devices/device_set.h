// The device information sets that the setup functions hand out, shared by
// the sources of those functions.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/devices/sim/device_tree.h"
#include "platform/devices/setupapi.h"
#include "platform/devices/sim/inf_file.h"

struct InstallParams {
  DWORD flags = 0;
  DWORD flagsEx = 0;
  std::u16string driverPath;
};

struct ListedDriver {
  InfDriver driver;
  std::u16string infPath;
};

struct DriverList {
  bool built = false;
  std::vector<ListedDriver> drivers;
};

// Driver lists and install parameters belong to the set (key kWholeSet) or
// to one of its devices (key: the device's index).
inline constexpr size_t kWholeSet = static_cast<size_t>(-1);

struct DeviceSet {
  std::vector<DeviceNode> devices;
  // The interface class the set was made for; empty for a set of setup classes.
  std::u16string interfaceClass;
  std::map<size_t, InstallParams> params;
  std::map<std::pair<size_t, DWORD>, DriverList> driverLists;
};

// The set of a handle; null with ERROR_INVALID_HANDLE.
DeviceSet* LookUpSet(HDEVINFO handle);
// The index of the device that a caller's SP_DEVINFO_DATA names, kWholeSet
// for none; FALSE with ERROR_INVALID_PARAMETER for a record of another set.
bool DeviceIndexOf(const DeviceSet& set, const SP_DEVINFO_DATA* data, size_t& index);

// "{XXXXXXXX-...}" of a GUID and back (nothing for a malformed text).
std::u16string GuidText(const GUID& guid);
std::optional<GUID> GuidFromText(std::u16string_view text);
