/*
 * Finds the folder the tool runs from and reads and writes dev.ini there. Every path starts at
 * ToolModulePath, so an override set for tests moves the settings file as well. Paths are worked
 * out anew on each call, so an override takes effect at once.
 */
#include "wlan/dev_ini.h"

#include <optional>

#include "platform/win/module.h"
#include "platform/win/profile.h"

namespace {
std::optional<std::u16string> g_modulePathOverride;
}

ToolLocation SplitModulePath(std::u16string_view modulePath) {
  size_t slash = modulePath.rfind(u'\\');
  // "C:\T\a.exe" has its last backslash at 4, so cut is 5: folder "C:\T\", name "a.exe". Without a
  // backslash the folder is empty and the whole text is the name.
  size_t cut = slash == std::u16string_view::npos ? 0 : slash + 1;
  return {std::u16string(modulePath.substr(0, cut)), std::u16string(modulePath.substr(cut))};
}

std::u16string ToolModulePath() {
  if (g_modulePathOverride) return *g_modulePathOverride;
  WCHAR path[MAX_PATH] = {};
  DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  return std::u16string(path, length);
}

void SetToolModulePathForTesting(std::u16string modulePath) { g_modulePathOverride = std::move(modulePath); }

ToolLocation CurrentToolLocation() { return SplitModulePath(ToolModulePath()); }

std::u16string DevIniPath() { return CurrentToolLocation().folder + u"dev.ini"; }

std::u16string ReadDevIniString(const WCHAR* section, const WCHAR* key) {
  WCHAR value[256] = {};
  DWORD length = GetPrivateProfileStringW(section, key, u"", value, 256, DevIniPath().c_str());
  return std::u16string(value, length);
}

int ReadDevIniInt(const WCHAR* section, const WCHAR* key, int fallback) {
  return static_cast<int>(GetPrivateProfileIntW(section, key, fallback, DevIniPath().c_str()));
}

bool WriteDevIniString(const WCHAR* section, const WCHAR* key, const WCHAR* value) {
  return WritePrivateProfileStringW(section, key, value, DevIniPath().c_str()) != FALSE;
}

std::vector<std::u16string> ReadDevIniKeys(const WCHAR* section) {
  std::vector<WCHAR> buffer(4096, 0);
  DWORD length = GetPrivateProfileStringW(section, nullptr, u"", buffer.data(), 4096, DevIniPath().c_str());
  std::vector<std::u16string> keys;
  // A null key asks for the key names, each ended by a zero. For "vid", "pid" the position runs 0,
  // 4, 8 and stops there.
  for (size_t at = 0; at < length && buffer[at];) {
    std::u16string key(buffer.data() + at);
    at += key.size() + 1;
    keys.push_back(std::move(key));
  }
  return keys;
}
