/*
 * Implements the registry calls on a simulated key tree that is read with LoadRegistry and changed
 * inside UpdateRegistry. An open handle stores a path and the rights granted at opening, not a
 * pointer into the tree, so later calls look the key up again and can find it deleted. WithKey
 * resolves the handle and checks its rights before a call's own work runs. Opening, creating and
 * deleting also check the DACL of the keys they reach.
 */
#include "platform/win/errors.h"
#include "platform/win/handles.h"
#include "platform/win/sim/kernel_objects.h"
#include "platform/win/registry/registry.h"
#include "platform/win/registry/sim/registry_sim.h"
#include "platform/win/strings.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr LONG ERROR_INVALID_SECURITY_DESCR = 1338;
// These flags choose a registry view and are not access rights, so they are masked out before a
// DACL is checked. Both views lead to the same key here.
constexpr REGSAM kViewFlags = KEY_WOW64_32KEY | KEY_WOW64_64KEY;

class KeyObject : public KernelObject {
 public:
  KeyObject(std::u16string path, REGSAM granted) : path(std::move(path)), granted(granted) {}
  std::u16string path;
  // Fixed when the handle is made: a later change to the key's DACL neither widens nor narrows a
  // handle already open.
  REGSAM granted;
};

struct OpenKey {
  std::u16string path;
  REGSAM granted = 0;
};

// Hive names are the first component of full paths. A null result means the handle is not one of
// the hives listed here and has to be looked up.
const char16_t* HiveName(HKEY key) {
  if (key == HKEY_CLASSES_ROOT) return u"HKEY_CLASSES_ROOT";
  if (key == HKEY_CURRENT_USER) return u"HKEY_CURRENT_USER";
  if (key == HKEY_LOCAL_MACHINE) return u"HKEY_LOCAL_MACHINE";
  if (key == HKEY_USERS) return u"HKEY_USERS";
  return nullptr;
}

// The path and rights behind a handle; a hive's handle has what the hive
// grants.
std::optional<OpenKey> Resolve(HKEY key) {
  if (const char16_t* hive = HiveName(key)) {
    OpenKey open{hive, 0};
    // The result is not tested, because granted carries the answer and WithKey refuses whatever it
    // lacks. Hive rights are worked out on each call, so a changed DACL shows at once, unlike with
    // opened keys.
    AccessAllowed(EffectiveDacl(LoadRegistry(), hive), MAXIMUM_ALLOWED, &open.granted);
    return open;
  }
  const auto object = LookupHandleAs<KeyObject>(reinterpret_cast<HANDLE>(key));
  if (!object) return std::nullopt;
  return OpenKey{object->path, object->granted};
}

// The full path of subKey below base; nothing for an empty component.
std::optional<std::u16string> Join(const std::u16string& base, LPCWSTR subKey) {
  std::u16string_view sub = WideView(subKey);
  // One closing backslash is tolerated: "A\B\" names the same key as "A\B". An empty subkey means
  // the base key itself, while "\A" and "A\\B" are refused.
  if (sub.ends_with(u'\\')) sub.remove_suffix(1);
  if (sub.empty()) return base;
  if (sub.starts_with(u'\\') || sub.find(u"\\\\") != std::u16string_view::npos) return std::nullopt;
  return base + u"\\" + std::u16string(sub);
}

HKEY NewHandle(const std::u16string& path, REGSAM granted) {
  // Each successful open or create allocates a new handle, which the caller has to give back
  // through RegCloseKey.
  return reinterpret_cast<HKEY>(AllocateHandle(std::make_shared<KeyObject>(path, granted)));
}

// Runs body with the handle's key and rights when the handle is open, its
// key still there and the rights include needed.
template <class Body>
LONG WithKey(HKEY key, REGSAM needed, Body body) {
  // Only the handle and its rights are tested here; whether the key still exists is left to the
  // body, which looks the path up where it needs the key.
  const auto open = Resolve(key);
  if (!open) return ERROR_INVALID_HANDLE;
  // All the needed bits must be present. A needed value of 0 accepts any open handle, leaving
  // access to the body.
  if ((open->granted & needed) != needed) return ERROR_ACCESS_DENIED;
  return body(*open);
}

// Every key of the tree grants deleting it and, when it has subkeys,
// listing them.
bool TreeDeletable(const RegistryKey& root, const RegistryKey& key, const std::u16string& path) {
  // A key without subkeys needs only DELETE. The check covers the whole tree before anything is
  // removed, so one protected descendant stops the deletion with the tree intact.
  const REGSAM needed = DELETE | (key.subkeys.empty() ? 0 : KEY_ENUMERATE_SUB_KEYS);
  if (!AccessAllowed(EffectiveDacl(root, path), needed, nullptr)) return false;
  return std::all_of(key.subkeys.begin(), key.subkeys.end(), [&](const RegistryKey& child) {
    return TreeDeletable(root, child, path + u"\\" + child.name);
  });
}

std::pair<std::u16string, std::u16string> SplitLast(const std::u16string& path) {
  // Expects a backslash in the path: "HKEY_USERS\A\B" splits into "HKEY_USERS\A" and "B".
  const size_t slash = path.rfind(u'\\');
  return {path.substr(0, slash), path.substr(slash + 1)};
}

LONG DeleteKey(HKEY key, LPCWSTR subKey, bool wholeTree) {
  if (WideView(subKey).empty()) return ERROR_INVALID_PARAMETER;
  // No right is asked of the handle, since the DACLs of the keys to be deleted decide.
  return WithKey(key, 0, [&](const OpenKey& open) -> LONG {
    const auto path = Join(open.path, subKey);
    if (!path) return ERROR_BAD_PATHNAME;
    return UpdateRegistry([&](RegistryKey& root) -> LONG {
      const RegistryKey* target = FindRegistryKey(root, *path);
      if (target == nullptr) return ERROR_FILE_NOT_FOUND;
      // Without wholeTree, a key that still has subkeys is refused as access denied, whatever its
      // DACL grants.
      const bool allowed = wholeTree ? TreeDeletable(root, *target, *path)
                                     : target->subkeys.empty() && AccessAllowed(EffectiveDacl(root, *path), DELETE, nullptr);
      if (!allowed) return ERROR_ACCESS_DENIED;
      const auto split = SplitLast(*path);
      RegistryKey* parent = FindRegistryKey(root, split.first);
      // This erases the element target points to, so target must not be used afterwards. Case is
      // ignored because the caller's spelling may differ from the stored name.
      std::erase_if(parent->subkeys, [&](const RegistryKey& k) { return EqualsNoCase(k.name, split.second); });
      return ERROR_SUCCESS;
    });
  });
}

}  // namespace

LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM desired, PHKEY result) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  return WithKey(key, 0, [&](const OpenKey& open) -> LONG {
    const auto path = Join(open.path, subKey);
    if (!path) return ERROR_BAD_PATHNAME;
    RegistryKey root = LoadRegistry();
    // Existence is checked before access, so a missing key is reported as not found and not as
    // denied.
    if (FindRegistryKey(root, *path) == nullptr) return ERROR_FILE_NOT_FOUND;
    REGSAM granted = 0;
    if (!AccessAllowed(EffectiveDacl(root, *path), desired & ~kViewFlags, &granted)) return ERROR_ACCESS_DENIED;
    *result = NewHandle(*path, granted);
    return ERROR_SUCCESS;
  });
}

LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM desired, const SECURITY_ATTRIBUTES*,
                        PHKEY result, LPDWORD disposition) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  return WithKey(key, 0, [&](const OpenKey& open) -> LONG {
    const auto path = Join(open.path, subKey);
    if (!path) return ERROR_BAD_PATHNAME;
    REGSAM granted = 0;
    bool created = false;
    const LONG status = UpdateRegistry([&](RegistryKey& root) -> LONG {
      // Each missing key needs the right to create it in its parent.
      std::u16string at = open.path;
      // Walks the path one component at a time from just below the base. For "HKEY_USERS" and
      // "A\B", from is 11 and then 13, giving "HKEY_USERS\A" and "HKEY_USERS\A\B"; at 15 it passes
      // the length of 14 and stops. An empty subkey skips the loop and opens the base.
      for (size_t from = open.path.size() + 1; from <= path->size();) {
        // For the last component find returns npos, which min turns into the path's length.
        const size_t end = std::min(path->find(u'\\', from), path->size());
        const std::u16string next = path->substr(0, end);
        if (FindRegistryKey(root, next) == nullptr) {
          // at is the parent of next, and may itself have been created in the previous round.
          if (!AccessAllowed(EffectiveDacl(root, at), KEY_CREATE_SUB_KEY, nullptr)) return ERROR_ACCESS_DENIED;
          if (MakeRegistryKey(root, next) == nullptr) return ERROR_BAD_PATHNAME;
          created = true;
        }
        at = next;
        from = end + 1;
      }
      // The requested rights are checked on the final key even if it was just created, and granted
      // is filled for the new handle.
      return AccessAllowed(EffectiveDacl(root, *path), desired & ~kViewFlags, &granted) ? ERROR_SUCCESS
                                                                                        : ERROR_ACCESS_DENIED;
    });
    if (status != ERROR_SUCCESS) return status;
    // One newly made component is enough to report the key as created.
    if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *result = NewHandle(*path, granted);
    return ERROR_SUCCESS;
  });
}

LSTATUS RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size) {
  if (data != nullptr && size == nullptr) return ERROR_INVALID_PARAMETER;
  return WithKey(key, KEY_QUERY_VALUE, [&](const OpenKey& open) -> LONG {
    RegistryKey root = LoadRegistry();
    RegistryKey* found = FindRegistryKey(root, open.path);
    if (found == nullptr) return ERROR_KEY_DELETED;
    const RegistryValue* value = FindRegistryValue(*found, WideView(valueName));
    if (value == nullptr) return ERROR_FILE_NOT_FOUND;
    if (type) *type = value->type;
    const auto needed = static_cast<DWORD>(value->data.size());
    // Without a size pointer the call only tells whether the value exists and, if asked, its type.
    if (size == nullptr) return ERROR_SUCCESS;
    // The caller's room is saved before *size is overwritten with the full length. With 4 bytes of
    // room for an 8-byte value, *size becomes 8, ERROR_MORE_DATA is returned and data stays
    // untouched.
    const DWORD room = *size;
    *size = needed;
    if (data == nullptr) return ERROR_SUCCESS;
    if (room < needed) return ERROR_MORE_DATA;
    std::copy(value->data.begin(), value->data.end(), data);
    return ERROR_SUCCESS;
  });
}

LSTATUS RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD size) {
  if (data == nullptr && size != 0) return ERROR_INVALID_PARAMETER;
  return WithKey(key, KEY_SET_VALUE, [&](const OpenKey& open) {
    return UpdateRegistry([&](RegistryKey& root) -> LONG {
      RegistryKey* found = FindRegistryKey(root, open.path);
      if (found == nullptr) return ERROR_KEY_DELETED;
      // Null data with size 0 gives an empty range, which stores a value without bytes.
      RegistryValue value{std::u16string(WideView(valueName)), type, std::vector<BYTE>(data, data + size)};
      // An existing value is replaced whole, so its type and the spelling of its name follow the
      // new call.
      if (RegistryValue* old = FindRegistryValue(*found, value.name)) {
        *old = value;
      } else {
        found->values.push_back(value);
      }
      return ERROR_SUCCESS;
    });
  });
}

LSTATUS RegDeleteValueW(HKEY key, LPCWSTR valueName) {
  return WithKey(key, KEY_SET_VALUE, [&](const OpenKey& open) {
    return UpdateRegistry([&](RegistryKey& root) -> LONG {
      RegistryKey* found = FindRegistryKey(root, open.path);
      if (found == nullptr) return ERROR_KEY_DELETED;
      const size_t removed = std::erase_if(
          found->values, [&](const RegistryValue& v) { return EqualsNoCase(v.name, WideView(valueName)); });
      // A missing value is told apart from a missing key, which has already returned
      // ERROR_KEY_DELETED.
      return removed == 0 ? ERROR_FILE_NOT_FOUND : ERROR_SUCCESS;
    });
  });
}

LSTATUS RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize, LPDWORD, LPWSTR, LPDWORD classSize,
                      FILETIME* lastWriteTime) {
  if (name == nullptr || nameSize == nullptr) return ERROR_INVALID_PARAMETER;
  return WithKey(key, KEY_ENUMERATE_SUB_KEYS, [&](const OpenKey& open) -> LONG {
    RegistryKey root = LoadRegistry();
    const RegistryKey* found = FindRegistryKey(root, open.path);
    if (found == nullptr) return ERROR_KEY_DELETED;
    // The index counts subkeys in stored order, and the tree is read afresh on each call. Deleting
    // a subkey moves the later ones down by one, so a loop that deletes as it goes must not also
    // advance.
    if (index >= found->subkeys.size()) return ERROR_NO_MORE_ITEMS;
    const std::u16string& child = found->subkeys[index].name;
    // Room for the terminator is required: a name of 3 characters needs *nameSize of at least 4.
    // On success *nameSize becomes 3, so callers must set it again before the next call.
    if (child.size() >= *nameSize) return ERROR_MORE_DATA;
    CopyTerminated(std::u16string_view(child), name, *nameSize);
    *nameSize = static_cast<DWORD>(child.size());
    if (classSize) *classSize = 0;
    if (lastWriteTime) *lastWriteTime = FILETIME{};
    return ERROR_SUCCESS;
  });
}

LSTATUS RegDeleteKeyW(HKEY key, LPCWSTR subKey) { return DeleteKey(key, subKey, false); }

LSTATUS SHDeleteKeyW(HKEY key, LPCWSTR subKey) { return DeleteKey(key, subKey, true); }

LSTATUS RegSetKeySecurity(HKEY key, SECURITY_INFORMATION information, PSECURITY_DESCRIPTOR descriptor) {
  if (!IsValidSecurityDescriptor(descriptor)) return ERROR_INVALID_SECURITY_DESCR;
  // WRITE_DAC is needed only when a DACL is being set. Requests for other security information
  // succeed without changing anything.
  return WithKey(key, (information & DACL_SECURITY_INFORMATION) ? WRITE_DAC : 0, [&](const OpenKey& open) -> LONG {
    if ((information & DACL_SECURITY_INFORMATION) == 0) return ERROR_SUCCESS;
    const auto dacl = DescriptorDacl(descriptor);
    if (!dacl) return ERROR_INVALID_SECURITY_DESCR;
    return UpdateRegistry([&](RegistryKey& root) -> LONG {
      RegistryKey* found = FindRegistryKey(root, open.path);
      if (found == nullptr) return ERROR_KEY_DELETED;
      // Replaces the key's own DACL; handles already open keep the rights they were given.
      found->dacl = *dacl;
      return ERROR_SUCCESS;
    });
  });
}

LSTATUS RegCloseKey(HKEY key) {
  // Hive handles are constants that were not allocated here, so closing one succeeds and leaves it
  // usable.
  if (HiveName(key) != nullptr) return ERROR_SUCCESS;
  return CloseHandle(reinterpret_cast<HANDLE>(key)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}
