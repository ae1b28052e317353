/*
 * Serves the SetupDi calls from snapshots of the device tree. SetupDiGetClassDevsW filters the
 * tree into a DeviceSet and hands out its pointer as the handle; the other calls look that handle
 * up in g_sets before using it, until SetupDiDestroyDeviceInfoList frees the set. The caller's
 * records carry positions in the set in their Reserved fields, which the enumerating calls write
 * and later calls read back.
 */
#include "platform/devices/setupapi.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/devices/device_set.h"
#include "platform/devices/sim/device_tree.h"
#include "platform/win/errors.h"
#include "platform/win/sim/wide_bytes.h"
#include "platform/win/strings.h"

namespace {

constexpr DWORD kErrorInvalidUserBuffer = 1784;
constexpr DWORD kRegMultiSz = 7;
constexpr DWORD kInterfaceActive = 0x1;
// The path starts right after the record's size field.
constexpr size_t kDetailPathOffset = sizeof(DWORD);

// Guards the registry of live sets, not the contents of a set.
std::mutex g_setsLock;
std::set<DeviceSet*> g_sets;

// With g_setsLock held.
std::set<DeviceSet*>::iterator FindSet(HDEVINFO handle) {
  // The handle is only compared with known pointers, never followed, so a stale or foreign value
  // ends in ERROR_INVALID_HANDLE.
  auto it = g_sets.find(static_cast<DeviceSet*>(handle));
  if (it == g_sets.end()) SetLastError(ERROR_INVALID_HANDLE);
  return it;
}

bool HasInterfaceOf(const DeviceNode& node, std::u16string_view classText) {
  for (const auto& entry : node.interfaces) {
    if (EqualsNoCase(entry.classGuid, classText)) return true;
  }
  return false;
}

bool EnumeratorMatches(const DeviceNode& node, PCWSTR enumerator) {
  if (!enumerator || !*enumerator) return true;
  // The backslash makes the enumerator match as a whole: "USB" accepts "USB\..." but not
  // "USBPRINT\...". A null or empty enumerator accepts every device.
  std::u16string prefix = std::u16string(WideView(enumerator)) + u"\\";
  return node.instanceId.size() > prefix.size() && EqualsNoCase(node.instanceId.substr(0, prefix.size()), prefix);
}

bool BelongsToSet(const DeviceNode& node, const GUID* classGuid, PCWSTR enumerator, DWORD flags) {
  if ((flags & DIGCF_PRESENT) && !node.present) return false;
  if (!EnumeratorMatches(node, enumerator)) return false;
  // This must come before the GUID is read, because the GUID may be null when all classes are
  // asked for.
  if (flags & DIGCF_ALLCLASSES) return true;
  std::u16string classText = GuidText(*classGuid);
  // The flag decides what the GUID means: the class of an interface the device offers, or the
  // device's own setup class.
  return (flags & DIGCF_DEVICEINTERFACE) ? HasInterfaceOf(node, classText) : EqualsNoCase(node.setupClass, classText);
}

void FillDeviceInfo(const DeviceNode& node, size_t index, SP_DEVINFO_DATA& data) {
  // A setup class that does not parse is reported as an all-zero GUID.
  data.ClassGuid = GuidFromText(node.setupClass).value_or(GUID{});
  data.DevInst = node.devInst;
  // DeviceOf uses this index to find the node again, so it has meaning only within the set that
  // filled the record.
  data.Reserved = index;
}

// The device that a caller's SP_DEVINFO_DATA names within the set.
const DeviceNode* DeviceOf(const DeviceSet& set, const SP_DEVINFO_DATA* data) {
  // The caller must have set cbSize, and the index must still lie within the set.
  if (!data || data->cbSize != sizeof(SP_DEVINFO_DATA) || data->Reserved >= set.devices.size()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return &set.devices[data->Reserved];
}

// Interface references pack the device and the interface index.
ULONG_PTR InterfaceRef(size_t device, size_t entry) { return (static_cast<ULONG_PTR>(device) << 16) | entry; }

const DeviceInterfaceEntry* InterfaceOf(const DeviceSet& set, const SP_DEVICE_INTERFACE_DATA* data,
                                        size_t& device) {
  if (!data || data->cbSize != sizeof(SP_DEVICE_INTERFACE_DATA)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Undoes InterfaceRef: device 2 with interface 1 is stored as 0x20001 and splits back into 2 and
  // 1. The interface index has to fit in 16 bits.
  device = data->Reserved >> 16;
  size_t entry = data->Reserved & 0xFFFF;
  // The device index is tested first because the second test uses it to reach the interfaces.
  if (device >= set.devices.size() || entry >= set.devices[device].interfaces.size()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return &set.devices[device].interfaces[entry];
}

}  // namespace

std::u16string GuidText(const GUID& guid) {
  // The braced text takes 38 characters and a terminator, which fit in 40.
  WCHAR text[40] = {};
  StringFromGUID2(guid, text, 40);
  return text;
}

std::optional<GUID> GuidFromText(std::u16string_view text) {
  std::string narrow = Utf16ToUtf8(text);
  GUID guid{};
  unsigned int d4[8];
  unsigned int d2, d3;
  unsigned long d1;
  // The text must have 38 characters and yield all eleven numbers; otherwise there is no GUID.
  if (narrow.size() != 38 ||
      std::sscanf(narrow.c_str(), "{%8lx-%4x-%4x-%2x%2x-%2x%2x%2x%2x%2x%2x}", &d1, &d2, &d3, &d4[0], &d4[1], &d4[2],
                  &d4[3], &d4[4], &d4[5], &d4[6], &d4[7]) != 11) {
    return std::nullopt;
  }
  guid.Data1 = static_cast<DWORD>(d1);
  guid.Data2 = static_cast<WORD>(d2);
  guid.Data3 = static_cast<WORD>(d3);
  for (int i = 0; i < 8; ++i) guid.Data4[i] = static_cast<BYTE>(d4[i]);
  return guid;
}

// The lock is released on return, so the set must not be destroyed while the caller still uses the
// pointer.
DeviceSet* LookUpSet(HDEVINFO handle) {
  std::lock_guard lock(g_setsLock);
  auto it = FindSet(handle);
  return it == g_sets.end() ? nullptr : *it;
}

// A null record means the whole set and gives kWholeSet. A bad record returns false with the error
// set by DeviceOf.
bool DeviceIndexOf(const DeviceSet& set, const SP_DEVINFO_DATA* data, size_t& index) {
  index = kWholeSet;
  if (!data) return true;
  if (!DeviceOf(set, data)) return false;
  index = data->Reserved;
  return true;
}

HDEVINFO SetupDiGetClassDevsW(const GUID* ClassGuid, PCWSTR Enumerator, HWND, DWORD Flags) {
  // Without a class GUID, only a request for all classes says what to select.
  if (!ClassGuid && !(Flags & DIGCF_ALLCLASSES)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  auto set = std::make_unique<DeviceSet>();
  for (DeviceNode& node : LoadDeviceTree()) {
    // The set keeps its own nodes as they stood at this call, so later changes to the tree do not
    // show in it. If none match, the handle is still valid and enumeration ends at once.
    if (BelongsToSet(node, ClassGuid, Enumerator, Flags)) set->devices.push_back(std::move(node));
  }
  if ((Flags & DIGCF_DEVICEINTERFACE) && ClassGuid) set->interfaceClass = GuidText(*ClassGuid);
  std::lock_guard lock(g_setsLock);
  // Ownership passes from the unique_ptr to g_sets, and the set lives until the caller destroys
  // it.
  return *g_sets.insert(set.release()).first;
}

// Callers count MemberIndex up from 0 until ERROR_NO_MORE_ITEMS. They must fill in cbSize
// beforehand.
BOOL SetupDiEnumDeviceInfo(HDEVINFO DeviceInfoSet, DWORD MemberIndex, PSP_DEVINFO_DATA DeviceInfoData) {
  auto* set = LookUpSet(DeviceInfoSet);
  if (!set) return FALSE;
  if (!DeviceInfoData || DeviceInfoData->cbSize != sizeof(SP_DEVINFO_DATA)) return FailWith(kErrorInvalidUserBuffer);
  if (MemberIndex >= set->devices.size()) return FailWith(ERROR_NO_MORE_ITEMS);
  FillDeviceInfo(set->devices[MemberIndex], MemberIndex, *DeviceInfoData);
  return TRUE;
}

BOOL SetupDiGetDeviceRegistryPropertyW(HDEVINFO DeviceInfoSet, PSP_DEVINFO_DATA DeviceInfoData, DWORD Property,
                                       PDWORD PropertyRegDataType, PBYTE PropertyBuffer, DWORD PropertyBufferSize,
                                       PDWORD RequiredSize) {
  auto* set = LookUpSet(DeviceInfoSet);
  if (!set) return FALSE;
  const DeviceNode* node = DeviceOf(*set, DeviceInfoData);
  if (!node) return FALSE;
  // Hardware ids are the one property served; another property, or a device without such ids,
  // gives ERROR_INVALID_DATA.
  if (Property != SPDRP_HARDWAREID || node->hardwareIds.empty()) return FailWith(ERROR_INVALID_DATA);
  std::vector<BYTE> value = MultiStringBytes(node->hardwareIds);
  if (PropertyRegDataType) *PropertyRegDataType = kRegMultiSz;
  // Type and size are written before the buffer is tested, so a first call without a buffer learns
  // how much to allocate.
  if (RequiredSize) *RequiredSize = static_cast<DWORD>(value.size());
  if (!PropertyBuffer || PropertyBufferSize < value.size()) return FailWith(ERROR_INSUFFICIENT_BUFFER);
  std::memcpy(PropertyBuffer, value.data(), value.size());
  return TRUE;
}

BOOL SetupDiEnumDeviceInterfaces(HDEVINFO DeviceInfoSet, PSP_DEVINFO_DATA DeviceInfoData,
                                 const GUID* InterfaceClassGuid, DWORD MemberIndex,
                                 PSP_DEVICE_INTERFACE_DATA DeviceInterfaceData) {
  auto* set = LookUpSet(DeviceInfoSet);
  if (!set) return FALSE;
  if (!InterfaceClassGuid || !DeviceInterfaceData || DeviceInterfaceData->cbSize != sizeof(SP_DEVICE_INTERFACE_DATA)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // MemberIndex counts matching interfaces across the whole set, or within one device when the
  // caller names it.
  size_t first = 0, last = set->devices.size();
  if (DeviceInfoData) {
    if (!DeviceOf(*set, DeviceInfoData)) return FALSE;
    first = DeviceInfoData->Reserved;
    last = first + 1;
  }
  std::u16string classText = GuidText(*InterfaceClassGuid);
  DWORD seen = 0;
  for (size_t device = first; device < last; ++device) {
    const auto& interfaces = set->devices[device].interfaces;
    for (size_t entry = 0; entry < interfaces.size(); ++entry) {
      // The counter moves only for interfaces of the wanted class, since || stops at a mismatch.
      // For MemberIndex 1 the first match sees 0 and is passed over, and the second sees 1 and is
      // returned.
      if (!EqualsNoCase(interfaces[entry].classGuid, classText) || seen++ != MemberIndex) continue;
      DeviceInterfaceData->InterfaceClassGuid = *InterfaceClassGuid;
      DeviceInterfaceData->Flags = kInterfaceActive;
      DeviceInterfaceData->Reserved = InterfaceRef(device, entry);
      return TRUE;
    }
  }
  SetLastError(ERROR_NO_MORE_ITEMS);
  return FALSE;
}

BOOL SetupDiGetDeviceInterfaceDetailW(HDEVINFO DeviceInfoSet, PSP_DEVICE_INTERFACE_DATA DeviceInterfaceData,
                                      PSP_DEVICE_INTERFACE_DETAIL_DATA_W DeviceInterfaceDetailData,
                                      DWORD DeviceInterfaceDetailDataSize, PDWORD RequiredSize,
                                      PSP_DEVINFO_DATA DeviceInfoData) {
  auto* set = LookUpSet(DeviceInfoSet);
  if (!set) return FALSE;
  size_t device = 0;
  const DeviceInterfaceEntry* entry = InterfaceOf(*set, DeviceInterfaceData, device);
  if (!entry) return FALSE;
  // Counts the size field, the path and its terminator: with 2-byte characters, a path of 10 needs
  // 4 + 22 = 26 bytes.
  size_t required = kDetailPathOffset + (entry->path.size() + 1) * sizeof(WCHAR);
  if (RequiredSize) *RequiredSize = static_cast<DWORD>(required);
  // cbSize holds the fixed size of the structure; the room for the path is given by the separate
  // size argument.
  if (DeviceInterfaceDetailData && DeviceInterfaceDetailData->cbSize != sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W)) {
    SetLastError(kErrorInvalidUserBuffer);
    return FALSE;
  }
  if (!DeviceInterfaceDetailData || DeviceInterfaceDetailDataSize < required) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(reinterpret_cast<BYTE*>(DeviceInterfaceDetailData) + kDetailPathOffset, entry->path.c_str(),
              (entry->path.size() + 1) * sizeof(WCHAR));
  // The device record is optional: one with a wrong cbSize is left untouched and the call still
  // succeeds.
  if (DeviceInfoData && DeviceInfoData->cbSize == sizeof(SP_DEVINFO_DATA)) {
    FillDeviceInfo(set->devices[device], device, *DeviceInfoData);
  }
  return TRUE;
}

BOOL SetupDiDestroyDeviceInfoList(HDEVINFO DeviceInfoSet) {
  // Look-up, deletion and removal happen under one lock, so no other thread can look up the handle
  // in between. Afterwards the handle is refused as invalid.
  std::lock_guard lock(g_setsLock);
  auto it = FindSet(DeviceInfoSet);
  if (it == g_sets.end()) return FALSE;
  delete *it;
  g_sets.erase(it);
  return TRUE;
}
