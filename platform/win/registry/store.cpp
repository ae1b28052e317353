#include "platform/win/errors.h"
#include "platform/win/files.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/sim/machine.h"
#include "platform/win/registry/sim/registry_sim.h"
#include "platform/win/sim/state_lock.h"
#include "platform/win/strings.h"
#include "platform/win/sim/text_lines.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

namespace fs = std::filesystem;

constexpr char16_t kStoreFolder[] = u"C:\\Windows\\System32\\config";
constexpr char kStoreFile[] = "registry.txt";
constexpr const char16_t* kHives[] = {u"HKEY_CLASSES_ROOT", u"HKEY_CURRENT_USER", u"HKEY_LOCAL_MACHINE",
                                      u"HKEY_USERS"};

// What a hive grants when nothing below it says otherwise.
AccessList HiveDacl() {
  constexpr BYTE inherit = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;
  return {{kAdministratorsSid, 0x000F003F, ACCESS_ALLOWED_ACE_TYPE, inherit},
          {kLocalSystemSid, 0x000F003F, ACCESS_ALLOWED_ACE_TYPE, inherit},
          {kUsersSid, 0x00020019, ACCESS_ALLOWED_ACE_TYPE, inherit}};
}

RegistryKey FreshRoot() {
  RegistryKey root;
  for (const char16_t* hive : kHives) root.subkeys.push_back({hive, {}, HiveDacl(), {}});
  return root;
}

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

RegistryKey& MakeChild(RegistryKey& key, std::u16string_view name) {
  if (RegistryKey* found = ChildOf(key, name)) return *found;
  const auto at = std::find_if(key.subkeys.begin(), key.subkeys.end(),
                               [&](const RegistryKey& k) { return CompareNoCase(k.name, name) > 0; });
  return *key.subkeys.insert(at, RegistryKey{std::u16string(name), {}, std::nullopt, {}});
}

// --- text form -------------------------------------------------------------

std::string Hex(const std::vector<BYTE>& bytes) {
  std::string text;
  for (BYTE b : bytes) {
    char two[4];
    std::snprintf(two, sizeof two, "%02x", b);
    if (!text.empty()) text += ',';
    text += two;
  }
  return text;
}

std::optional<std::vector<BYTE>> Unhex(std::string_view text) {
  std::vector<BYTE> bytes;
  while (!text.empty()) {
    BYTE b = 0;
    if (text.size() < 2 || std::from_chars(text.data(), text.data() + 2, b, 16).ptr != text.data() + 2) {
      return std::nullopt;
    }
    bytes.push_back(b);
    text.remove_prefix(2);
    if (!text.empty() && text.front() == ',') text.remove_prefix(1);
  }
  return bytes;
}

// A string value whose data is its text and one terminator, with no line
// break: written as text; any other value as bytes.
std::optional<std::string> PlainText(const RegistryValue& v) {
  if ((v.type != REG_SZ && v.type != REG_EXPAND_SZ) || v.data.size() < 2 || v.data.size() % 2 != 0) return {};
  std::u16string text(v.data.size() / 2, u'\0');
  std::memcpy(text.data(), v.data.data(), v.data.size());
  if (text.back() != 0) return {};
  text.pop_back();
  if (text.find_first_of(std::u16string_view(u"\r\n\0", 3)) != std::u16string::npos) return {};
  return Utf16ToUtf8(text);
}

std::string ValueLine(const RegistryValue& v) {
  const std::string name = Utf16ToUtf8(v.name);
  std::string line = name.find_first_of("\"\r\n") == std::string::npos
                         ? "\"" + name + "\"="
                         : "#" + Hex(std::vector<BYTE>(name.begin(), name.end())) + "=";
  if (auto text = PlainText(v)) return line + (v.type == REG_SZ ? "sz:" : "expand:") + *text;
  if (v.type == REG_DWORD && v.data.size() == 4) {
    DWORD value;
    std::memcpy(&value, v.data.data(), 4);
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08x", value);
    return line + "dword:" + digits;
  }
  return line + "hex(" + std::to_string(v.type) + "):" + Hex(v.data);
}

std::optional<RegistryValue> ValueFrom(std::string_view line) {
  RegistryValue v;
  size_t eq;
  if (line.starts_with('"')) {
    const size_t close = line.find("\"=", 1);
    if (close == std::string_view::npos) return {};
    v.name = Utf8ToUtf16(line.substr(1, close - 1));
    eq = close + 1;
  } else if (line.starts_with('#')) {
    eq = line.find('=');
    auto name = Unhex(line.substr(1, eq == std::string_view::npos ? 0 : eq - 1));
    if (eq == std::string_view::npos || !name) return {};
    v.name = Utf8ToUtf16(std::string(name->begin(), name->end()));
  } else {
    return {};
  }
  const std::string_view rest = line.substr(eq + 1);
  auto text = [&](std::string_view body, DWORD type) {
    std::u16string wide = Utf8ToUtf16(body);
    wide.push_back(0);
    v.type = type;
    v.data.resize(wide.size() * 2);
    std::memcpy(v.data.data(), wide.data(), v.data.size());
  };
  if (rest.starts_with("sz:")) {
    text(rest.substr(3), REG_SZ);
  } else if (rest.starts_with("expand:")) {
    text(rest.substr(7), REG_EXPAND_SZ);
  } else if (rest.starts_with("dword:")) {
    DWORD value = 0;
    const std::string_view digits = rest.substr(6);
    if (std::from_chars(digits.data(), digits.data() + digits.size(), value, 16).ptr != digits.data() + digits.size()) {
      return {};
    }
    v.type = REG_DWORD;
    v.data.resize(4);
    std::memcpy(v.data.data(), &value, 4);
  } else if (rest.starts_with("hex(")) {
    const size_t close = rest.find("):");
    if (close == std::string_view::npos) return {};
    auto bytes = Unhex(rest.substr(close + 2));
    if (!bytes || std::from_chars(rest.data() + 4, rest.data() + close, v.type).ptr != rest.data() + close) return {};
    v.data = *bytes;
  } else {
    return {};
  }
  return v;
}

void WriteKey(const RegistryKey& key, const std::string& path, std::string& out) {
  out += "[" + path + "]\n";
  if (key.dacl) out += "@security=" + AccessListToText(*key.dacl) + "\n";
  for (const RegistryValue& v : key.values) out += ValueLine(v) + "\n";
  out += "\n";
  for (const RegistryKey& child : key.subkeys) WriteKey(child, path + "\\" + Utf16ToUtf8(child.name), out);
}

bool ValidKeyName(std::u16string_view name) {
  return !name.empty() && name.find_first_of(u"\\\r\n") == std::u16string_view::npos;
}

std::optional<fs::path> StoreFolder() { return MapOrCreateWindowsFolder(kStoreFolder); }

RegistryKey LoadFrom(const fs::path& folder) {
  return RegistryFromText(ReadHostFile(folder / kStoreFile).value_or(std::string()));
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

std::string RegistryToText(const RegistryKey& root) {
  std::string out;
  for (const RegistryKey& hive : root.subkeys) WriteKey(hive, Utf16ToUtf8(hive.name), out);
  return out;
}

RegistryKey RegistryFromText(std::string_view text) {
  RegistryKey root = FreshRoot();
  RegistryKey* current = nullptr;
  for (std::string_view line : TextLines(text)) {
    if (line.starts_with('[') && line.ends_with(']')) {
      const std::u16string path = Utf8ToUtf16(line.substr(1, line.size() - 2));
      const auto parts = Components(path);
      current = parts.empty() || ChildOf(root, parts[0]) == nullptr ? nullptr : &root;
      for (std::u16string_view part : parts) {
        if (current == nullptr || !ValidKeyName(part)) {
          current = nullptr;
          break;
        }
        current = &MakeChild(*current, part);
      }
    } else if (current != nullptr && line.starts_with("@security=")) {
      current->dacl = AccessListFromText(line.substr(10));
    } else if (current != nullptr) {
      if (auto value = ValueFrom(line)) {
        std::erase_if(current->values, [&](const RegistryValue& v) { return EqualsNoCase(v.name, value->name); });
        current->values.push_back(*value);
      }
    }
  }
  return root;
}

RegistryKey LoadRegistry() {
  auto folder = StoreFolder();
  return folder ? LoadFrom(*folder) : FreshRoot();
}

LONG UpdateRegistry(const std::function<LONG(RegistryKey& root)>& change) {
  auto folder = StoreFolder();
  if (!folder) return ERROR_PATH_NOT_FOUND;
  StateLock lock(*folder, "registry");
  if (!lock.Held()) return ERROR_ACCESS_DENIED;
  RegistryKey root = LoadFrom(*folder);
  if (const LONG result = change(root); result != ERROR_SUCCESS) return result;
  return WriteFileAtomically(*folder / kStoreFile, RegistryToText(root)) ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

RegistryKey* MakeRegistryKey(RegistryKey& root, std::u16string_view path) {
  RegistryKey* key = &root;
  const auto parts = Components(path);
  if (parts.empty() || ChildOf(root, parts[0]) == nullptr) return nullptr;
  for (std::u16string_view part : parts) {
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
