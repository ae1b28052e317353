// Setup classes of INFs, install parameters, driver lists and device
// removal over the device information sets.
#include <cstddef>
#include <cstring>

#include "platform/devices/device_set.h"
#include "platform/devices/setupapi.h"
#include "platform/devices/sim/driver_store.h"
#include "platform/win/errors.h"
#include "platform/win/strings.h"

namespace {

// Answers driver questions about a device information set by reading INF files and keeping the
// results inside the set. Install parameters choose which INFs are read. Building a list stores
// the matching models under the pair of device and list type. Enumeration then hands out records
// whose Reserved field is the position in that list, and the detail call uses this position to
// find the model again. A caller therefore sets parameters, builds, enumerates and asks for
// details in that order. Class lookup needs no set, and device removal changes the stored device
// tree instead of the set.
constexpr DWORD kErrorInvalidUserBuffer = 1784;
// The id text starts at HardwareID, inside the record's fixed size. Sizes are counted from this
// offset because sizeof would also include the one declared unit and any tail padding.
constexpr size_t kDetailIdsOffset = offsetof(SP_DRVINFO_DETAIL_DATA_W, HardwareID);

bool ValidListType(DWORD type) { return type == SPDIT_CLASSDRIVER || type == SPDIT_COMPATDRIVER; }

// The order here becomes the order of the driver list: staged packages come by rising number, and
// each INF adds its models in file order. With DI_ENUMSINGLEINF the path is passed on unread, so
// the caller must handle a file that cannot be read.
std::vector<std::u16string> CandidateInfs(const InstallParams& params) {
  std::vector<std::u16string> infs;
  if (params.flags & DI_ENUMSINGLEINF) {
    infs.push_back(params.driverPath);
    return infs;
  }
  for (const StagedPackage& package : StagedPackages()) infs.push_back(StagedInfPath(package.infName));
  return infs;
}

// Uses find rather than operator[] so that asking for a list never creates one. The pointer refers
// to the set's own entry and must not be kept across a rebuild or destroy of that list.
DriverList* ListOf(DeviceSet& set, size_t device, DWORD type) {
  auto it = set.driverLists.find({device, type});
  if (it == set.driverLists.end() || !it->second.built) {
    SetLastError(ERROR_NO_DRIVER_SELECTED);
    return nullptr;
  }
  return &it->second;
}

const ListedDriver* DriverOf(DeviceSet& set, size_t device, DWORD type, const SP_DRVINFO_DATA_W* data) {
  if (!data || data->cbSize != sizeof(SP_DRVINFO_DATA_W)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  DriverList* list = ListOf(set, device, type);
  if (!list) return nullptr;
  // Reserved comes back from the caller's record, so it is checked against the present list: after
  // a rebuild that leaves 2 models, a record holding 2 or more is refused.
  if (data->Reserved >= list->drivers.size()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return &list->drivers[data->Reserved];
}

// A set's or device's parameters; a device without its own has the set's.
InstallParams& ParamsOf(DeviceSet& set, size_t device) {
  auto it = set.params.find(device);
  // The device gets its own copy of the set's parameters on first access, even when that access
  // only reads. Later changes to the set's parameters do not reach this device.
  if (it == set.params.end()) it = set.params.emplace(device, set.params[kWholeSet]).first;
  return it->second;
}

// The parameters that a Get or Set call names; null (last error set) when
// the set, the device or the caller's record is not valid.
InstallParams* ParamsOfCall(HDEVINFO handle, PSP_DEVINFO_DATA data, PSP_DEVINSTALL_PARAMS_W record) {
  DeviceSet* set = LookUpSet(handle);
  size_t device = kWholeSet;
  if (!set || !DeviceIndexOf(*set, data, device)) return nullptr;
  if (!record || record->cbSize != sizeof(SP_DEVINSTALL_PARAMS_W)) {
    SetLastError(kErrorInvalidUserBuffer);
    return nullptr;
  }
  return &ParamsOf(*set, device);
}

// Each id ends in a null and one more null closes the list. A hardware id of 21 units with one
// compatible id of 12 gives 22 + 13 + 1 = 36 units.
std::u16string DetailIds(const InfDriver& driver) {
  std::u16string ids = driver.hardwareId;
  ids.push_back(0);
  for (const std::u16string& id : driver.compatibleIds) {
    ids += id;
    ids.push_back(0);
  }
  ids.push_back(0);
  return ids;
}

}  // namespace

BOOL SetupDiGetINFClassW(PCWSTR InfName, GUID* ClassGuid, PWSTR ClassName, DWORD ClassNameSize, PDWORD RequiredSize) {
  if (!InfName || !ClassGuid) return FailWith(ERROR_INVALID_PARAMETER);
  const std::optional<InfFile> inf = ReadInf(WideView(InfName));
  if (!inf) return FailWith(ERROR_FILE_NOT_FOUND);
  const std::optional<InfClass> infClass = InfSetupClass(*inf);
  const std::optional<GUID> guid = infClass ? GuidFromText(infClass->guid) : std::nullopt;
  if (!guid) return FailWith(ERROR_INVALID_CLASS);
  const DWORD needed = static_cast<DWORD>(infClass->name.size() + 1);
  // The size and the GUID are written before the buffer check, so a call with no name buffer still
  // gets both along with ERROR_INSUFFICIENT_BUFFER.
  if (RequiredSize) *RequiredSize = needed;
  *ClassGuid = *guid;
  if (!ClassName || ClassNameSize < needed) return FailWith(ERROR_INSUFFICIENT_BUFFER);
  std::memcpy(ClassName, infClass->name.c_str(), needed * sizeof(WCHAR));
  return TRUE;
}

BOOL SetupDiGetDeviceInstallParamsW(HDEVINFO DeviceInfoSet, PSP_DEVINFO_DATA DeviceInfoData,
                                    PSP_DEVINSTALL_PARAMS_W DeviceInstallParams) {
  InstallParams* found = ParamsOfCall(DeviceInfoSet, DeviceInfoData, DeviceInstallParams);
  if (!found) return FALSE;
  const InstallParams& params = *found;
  *DeviceInstallParams = SP_DEVINSTALL_PARAMS_W{};
  DeviceInstallParams->cbSize = sizeof(SP_DEVINSTALL_PARAMS_W);
  // Only the flags and the driver path are kept in the set. The window, message handler, file
  // queue and other fields come back zero, whatever an earlier Set call passed.
  DeviceInstallParams->Flags = params.flags;
  DeviceInstallParams->FlagsEx = params.flagsEx;
  CopyTerminated(std::u16string_view(params.driverPath), DeviceInstallParams->DriverPath, MAX_PATH);
  return TRUE;
}

BOOL SetupDiSetDeviceInstallParamsW(HDEVINFO DeviceInfoSet, PSP_DEVINFO_DATA DeviceInfoData,
                                    PSP_DEVINSTALL_PARAMS_W DeviceInstallParams) {
  InstallParams* params = ParamsOfCall(DeviceInfoSet, DeviceInfoData, DeviceInstallParams);
  if (!params) return FALSE;
  const WCHAR* path = DeviceInstallParams->DriverPath;
  // The search is bounded by MAX_PATH, so a path without a terminator is refused before anything
  // is stored and the old parameters stay in force.
  const size_t length = std::u16string_view(path, MAX_PATH).find(u'\0');
  if (length == std::u16string_view::npos) return FailWith(ERROR_INVALID_PARAMETER);
  *params = {DeviceInstallParams->Flags, DeviceInstallParams->FlagsEx, std::u16string(path, length)};
  return TRUE;
}

BOOL SetupDiBuildDriverInfoList(HDEVINFO DeviceInfoSet, PSP_DEVINFO_DATA DeviceInfoData, DWORD DriverType) {
  DeviceSet* set = LookUpSet(DeviceInfoSet);
  size_t device = kWholeSet;
  if (!set || !DeviceIndexOf(*set, DeviceInfoData, device)) return FALSE;
  // A compatible list needs one device to take ids from. This check also keeps kWholeSet from
  // being used as an index into the set's devices below.
  if (!ValidListType(DriverType) || (DriverType == SPDIT_COMPATDRIVER && device == kWholeSet)) {
    return FailWith(ERROR_INVALID_PARAMETER);
  }
  const InstallParams& params = ParamsOf(*set, device);
  if ((params.flags & DI_ENUMSINGLEINF) && params.driverPath.empty()) return FailWith(ERROR_INVALID_PARAMETER);
  // The list is built aside and stored only at the end, so a failed build leaves an earlier list
  // untouched. Marking it built lets an empty result count as a list.
  DriverList list{true, {}};
  for (const std::u16string& path : CandidateInfs(params)) {
    const std::optional<InfFile> inf = ReadInf(path);
    if (!inf) {
      // An INF the caller named must be readable, whereas an unreadable one from the store is
      // skipped so that the other packages are still listed.
      if (params.flags & DI_ENUMSINGLEINF) return FailWith(ERROR_FILE_NOT_FOUND);
      continue;
    }
    for (InfDriver& driver : InfDrivers(*inf)) {
      if (DriverType == SPDIT_COMPATDRIVER && !InfDriverFits(driver, DeviceIds(set->devices[device]))) continue;
      list.drivers.push_back({std::move(driver), path});
    }
  }
  set->driverLists[{device, DriverType}] = std::move(list);
  return TRUE;
}

BOOL SetupDiEnumDriverInfoW(HDEVINFO DeviceInfoSet, PSP_DEVINFO_DATA DeviceInfoData, DWORD DriverType,
                            DWORD MemberIndex, PSP_DRVINFO_DATA_W DriverInfoData) {
  DeviceSet* set = LookUpSet(DeviceInfoSet);
  size_t device = kWholeSet;
  if (!set || !DeviceIndexOf(*set, DeviceInfoData, device)) return FALSE;
  if (!DriverInfoData || DriverInfoData->cbSize != sizeof(SP_DRVINFO_DATA_W)) return FailWith(kErrorInvalidUserBuffer);
  if (!ValidListType(DriverType)) return FailWith(ERROR_INVALID_PARAMETER);
  auto it = set->driverLists.find({device, DriverType});
  // A list that was never built ends the enumeration just as an exhausted one does; the detail
  // call reports ERROR_NO_DRIVER_SELECTED for it instead.
  if (it == set->driverLists.end() || MemberIndex >= it->second.drivers.size()) return FailWith(ERROR_NO_MORE_ITEMS);
  const InfDriver& driver = it->second.drivers[MemberIndex].driver;
  *DriverInfoData = SP_DRVINFO_DATA_W{};
  DriverInfoData->cbSize = sizeof(SP_DRVINFO_DATA_W);
  DriverInfoData->DriverType = DriverType;
  // This index ties the record to its model. The detail call looks the model up by it and by
  // DriverType, not by the description, so callers must hand both back unchanged.
  DriverInfoData->Reserved = MemberIndex;
  CopyTerminated(std::u16string_view(driver.description), DriverInfoData->Description, LINE_LEN);
  CopyTerminated(std::u16string_view(driver.manufacturer), DriverInfoData->MfgName, LINE_LEN);
  CopyTerminated(std::u16string_view(driver.manufacturer), DriverInfoData->ProviderName, LINE_LEN);
  return TRUE;
}

BOOL SetupDiGetDriverInfoDetailW(HDEVINFO DeviceInfoSet, PSP_DEVINFO_DATA DeviceInfoData,
                                 PSP_DRVINFO_DATA_W DriverInfoData, PSP_DRVINFO_DETAIL_DATA_W DriverInfoDetailData,
                                 DWORD DriverInfoDetailDataSize, PDWORD RequiredSize) {
  DeviceSet* set = LookUpSet(DeviceInfoSet);
  size_t device = kWholeSet;
  if (!set || !DeviceIndexOf(*set, DeviceInfoData, device)) return FALSE;
  if (!DriverInfoData) return FailWith(ERROR_INVALID_PARAMETER);
  const ListedDriver* listed = DriverOf(*set, device, DriverInfoData->DriverType, DriverInfoData);
  if (!listed) return FALSE;
  const std::u16string ids = DetailIds(listed->driver);
  const size_t needed = kDetailIdsOffset + ids.size() * sizeof(WCHAR);
  if (RequiredSize) *RequiredSize = static_cast<DWORD>(needed);
  // A null buffer with size 0 is the way to ask for the size: the call fails with
  // ERROR_INSUFFICIENT_BUFFER after RequiredSize has been filled. A null buffer with any other
  // size is a caller's mistake.
  if (!DriverInfoDetailData) return DriverInfoDetailDataSize == 0 ? FailWith(ERROR_INSUFFICIENT_BUFFER)
                                                                  : FailWith(ERROR_INVALID_PARAMETER);
  if (DriverInfoDetailData->cbSize != sizeof(SP_DRVINFO_DETAIL_DATA_W) ||
      DriverInfoDetailDataSize < sizeof(SP_DRVINFO_DETAIL_DATA_W)) {
    return FailWith(kErrorInvalidUserBuffer);
  }
  if (DriverInfoDetailDataSize < needed) return FailWith(ERROR_INSUFFICIENT_BUFFER);
  SP_DRVINFO_DETAIL_DATA_W& detail = *DriverInfoDetailData;
  detail.InstallDate = {};
  // Offset and length count WCHARs from the start of HardwareID, not bytes. With ids of 21 and 12
  // units the offset is 22 and the length 36 - 22 = 14, which includes the closing null. Both are
  // 0 without compatible ids.
  detail.CompatIDsOffset = listed->driver.compatibleIds.empty() ? 0 : static_cast<DWORD>(listed->driver.hardwareId.size() + 1);
  detail.CompatIDsLength = detail.CompatIDsOffset == 0 ? 0 : static_cast<DWORD>(ids.size() - detail.CompatIDsOffset);
  detail.Reserved = 0;
  CopyTerminated(std::u16string_view(listed->driver.installSection), detail.SectionName, LINE_LEN);
  CopyTerminated(std::u16string_view(listed->infPath), detail.InfFileName, MAX_PATH);
  CopyTerminated(std::u16string_view(listed->driver.description), detail.DrvDescription, LINE_LEN);
  // HardwareID is declared with one element, so the ids are copied by byte offset into the room
  // behind it, which the check against the needed size has secured.
  std::memcpy(reinterpret_cast<BYTE*>(DriverInfoDetailData) + kDetailIdsOffset, ids.data(), ids.size() * sizeof(WCHAR));
  return TRUE;
}

BOOL SetupDiDestroyDriverInfoList(HDEVINFO DeviceInfoSet, PSP_DEVINFO_DATA DeviceInfoData, DWORD DriverType) {
  DeviceSet* set = LookUpSet(DeviceInfoSet);
  size_t device = kWholeSet;
  if (!set || !DeviceIndexOf(*set, DeviceInfoData, device)) return FALSE;
  if (!ValidListType(DriverType)) return FailWith(ERROR_INVALID_PARAMETER);
  // Erasing a list that does not exist also succeeds. The install parameters stay, so the list can
  // be built again from the same INFs.
  set->driverLists.erase({device, DriverType});
  return TRUE;
}

BOOL SetupDiRemoveDevice(HDEVINFO DeviceInfoSet, PSP_DEVINFO_DATA DeviceInfoData) {
  DeviceSet* set = LookUpSet(DeviceInfoSet);
  size_t device = kWholeSet;
  if (!set || !DeviceIndexOf(*set, DeviceInfoData, device)) return FALSE;
  if (device == kWholeSet) return FailWith(ERROR_INVALID_PARAMETER);
  bool erased = false;
  const bool written = UpdateDeviceTree([&](std::vector<DeviceNode>& tree) {
    // The node is found by instance id in the tree handed to the change, not by its position in
    // the set, because the tree may have changed since the set was made. The set's own device
    // entries are left as they are.
    erased = EraseNodeWithDescendants(tree, set->devices[device].instanceId);
  });
  // The write result is tested first, since erased may be true for a change that never reached the
  // file.
  if (!written) return FailWith(ERROR_WRITE_FAULT);
  return erased ? TRUE : FailWith(ERROR_NO_SUCH_DEVINST);
}
