/*
 * Loads the simulated registry from its text file into a tree of keys, finds and makes keys in
 * that tree by path, and carries changes back to the file. A change runs through UpdateRegistry,
 * which holds the machine's lock while it reads the text, hands a copy of the tree to the caller's
 * function and writes the merged text. The path functions work on whatever tree they are given and
 * take no lock. The pointers they return point into the tree's vectors, so adding a sibling key or
 * value can leave them dangling.
 */
#include "platform/win/errors.h"
#include "platform/win/files.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/sim/machine.h"
#include "platform/win/registry/sim/registry_sim.h"
#include "platform/win/sim/state_lock.h"
#include "platform/win/sim/store_refusal.h"
#include "platform/win/strings.h"

#include <algorithm>
#include <utility>

namespace {

namespace fs = std::filesystem;

constexpr char16_t kStoreFolder[] = u"C:\\Windows\\System32\\config";
constexpr char kStoreFile[] = "registry.txt";
// Kept in name order, because FreshRegistry appends the hives as listed and MakeChild expects
// sorted subkeys.
constexpr const char16_t* kHives[] = {u"HKEY_CLASSES_ROOT", u"HKEY_CURRENT_USER", u"HKEY_LOCAL_MACHINE",
                                      u"HKEY_USERS"};
constexpr std::pair<const char16_t*, const char16_t*> kHiveShortNames[] = {{u"HKLM", u"HKEY_LOCAL_MACHINE"},
                                                                           {u"HKCU", u"HKEY_CURRENT_USER"},
                                                                           {u"HKCR", u"HKEY_CLASSES_ROOT"},
                                                                           {u"HKU", u"HKEY_USERS"}};

// What a hive grants when nothing below it says otherwise.
AccessList HiveDacl() {
  constexpr BYTE inherit = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;
  // The masks equal KEY_ALL_ACCESS and KEY_READ, so plain users can read below a hive but not
  // write.
  return {{kAdministratorsSid, 0x000F003F, ACCESS_ALLOWED_ACE_TYPE, inherit},
          {kLocalSystemSid, 0x000F003F, ACCESS_ALLOWED_ACE_TYPE, inherit},
          {kUsersSid, 0x00020019, ACCESS_ALLOWED_ACE_TYPE, inherit}};
}

// A closing backslash adds no part, but a doubled one gives an empty part: "A\B\" gives A and B,
// "A\\B" gives A, an empty part and B. The parts are views into path, which must outlive them.
std::vector<std::u16string_view> Components(std::u16string_view path) {
  std::vector<std::u16string_view> parts;
  while (!path.empty()) {
    const size_t end = std::min(path.find(u'\\'), path.size());
    parts.push_back(path.substr(0, end));
    path.remove_prefix(std::min(end + 1, path.size()));
  }
  return parts;
}

RegistryKey* ChildOf(RegistryKey& key, std::u16string_view name) {
  for (RegistryKey& child : key.subkeys) {
    if (EqualsNoCase(child.name, name)) return &child;
  }
  return nullptr;
}

// Inserts before the first sibling whose name sorts later, which keeps the order that enumeration
// and the store's text rely on.
RegistryKey& MakeChild(RegistryKey& key, std::u16string_view name) {
  if (RegistryKey* found = ChildOf(key, name)) return *found;
  const auto at = std::find_if(key.subkeys.begin(), key.subkeys.end(),
                               [&](const RegistryKey& k) { return CompareNoCase(k.name, name) > 0; });
  return *key.subkeys.insert(at, RegistryKey{std::u16string(name), {}, std::nullopt, {}});
}

// A line break in a name would split the key's section header in the store file.
bool ValidKeyName(std::u16string_view name) {
  return !name.empty() && name.find_first_of(u"\\\r\n") == std::u16string_view::npos;
}

std::optional<fs::path> StoreFolder() { return MapOrCreateWindowsFolder(kStoreFolder); }

RegistryKey LoadFrom(const fs::path& folder, std::string_view text) {
  RegistryRead read = ReadRegistryText(text);
  if (read.unreadable) RefuseUnreadableStore(folder / kStoreFile, *read.unreadable);
  return std::move(read.root);
}

}  // namespace

RegistryKey* FindRegistryKey(RegistryKey& root, std::u16string_view path) {
  RegistryKey* key = &root;
  for (std::u16string_view part : Components(path)) {
    key = ChildOf(*key, part);
    if (key == nullptr) return nullptr;
  }
  return key;
}

// The deepest list on the path replaces those above it; lists are never merged. For a missing key
// the walk stops at its nearest existing ancestor, whose effective list is the answer.
AccessList EffectiveDacl(const RegistryKey& root, std::u16string_view path) {
  const RegistryKey* key = &root;
  AccessList dacl;
  for (std::u16string_view part : Components(path)) {
    key = ChildOf(const_cast<RegistryKey&>(*key), part);
    if (key == nullptr) break;
    if (key->dacl) dacl = *key->dacl;
  }
  return dacl;
}

RegistryKey LoadRegistry() {
  auto folder = StoreFolder();
  return folder ? LoadFrom(*folder, ReadStoreFile(*folder / kStoreFile).value_or(std::string())) : FreshRegistry();
}

namespace {

// Read with the machine's other stores when a program opens the machine.
[[maybe_unused]] const bool kReadOnOpen = RegisterStoreReader([] { LoadRegistry(); });

}  // namespace

LONG UpdateRegistry(const std::function<LONG(RegistryKey& root)>& change) {
  auto folder = StoreFolder();
  if (!folder) return ERROR_PATH_NOT_FOUND;
  // Taken before the read and held past the write, so that two updates cannot start from the same
  // text and lose one change.
  StateLock lock(*folder, "registry");
  if (!lock.Held()) return ERROR_ACCESS_DENIED;
  const std::string text = ReadStoreFile(*folder / kStoreFile).value_or(std::string());
  const RegistryKey read = LoadFrom(*folder, text);
  // The change works on a copy: read stays as the baseline for RegistryTextAfter, and a failed
  // change is dropped whole.
  RegistryKey root = read;
  if (const LONG result = change(root); result != ERROR_SUCCESS) return result;
  const std::string after = RegistryTextAfter(text, read, root);
  if (after == text) return ERROR_SUCCESS;
  return WriteFileAtomically(*folder / kStoreFile, after) ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

RegistryKey FreshRegistry() {
  RegistryKey root;
  for (const char16_t* hive : kHives) root.subkeys.push_back({hive, {}, HiveDacl(), {}});
  return root;
}

std::u16string FullRegistryPath(std::u16string_view path) {
  for (const auto& [shortName, fullName] : kHiveShortNames) {
    const std::u16string_view prefix = shortName;
    // The prefix must end at a backslash or the path's end: "hklm\X" becomes
    // "HKEY_LOCAL_MACHINE\X", while "HKLMX" stays as it is.
    if (EqualsNoCase(path.substr(0, prefix.size()), prefix) &&
        (path.size() == prefix.size() || path[prefix.size()] == u'\\')) {
      return fullName + std::u16string(path.substr(prefix.size()));
    }
  }
  return std::u16string(path);
}

RegistryValue* FindRegistryValue(RegistryKey& key, std::u16string_view name) {
  const auto it = std::find_if(key.values.begin(), key.values.end(),
                               [&](const RegistryValue& v) { return EqualsNoCase(v.name, name); });
  return it == key.values.end() ? nullptr : &*it;
}

RegistryKey* MakeRegistryKey(RegistryKey& root, std::u16string_view path) {
  RegistryKey* key = &root;
  const auto parts = Components(path);
  // Without this check the loop would make an unknown first name into a new hive.
  if (parts.empty() || ChildOf(root, parts[0]) == nullptr) return nullptr;
  for (std::u16string_view part : parts) {
    // Keys made for earlier parts stay in the tree on this return, so a caller inside
    // UpdateRegistry must answer an error to discard them.
    if (!ValidKeyName(part)) return nullptr;
    key = &MakeChild(*key, part);
  }
  return key;
}

BOOL SetRegistryKeyDacl(std::u16string_view path, const AccessList& dacl) {
  return UpdateRegistry([&](RegistryKey& root) -> LONG {
           RegistryKey* key = MakeRegistryKey(root, path);
           if (key == nullptr) return ERROR_BAD_PATHNAME;
           key->dacl = dacl;
           return ERROR_SUCCESS;
         }) == ERROR_SUCCESS;
}
