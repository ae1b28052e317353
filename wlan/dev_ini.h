// The tool's settings file dev.ini, beside the executable, read and written
// with the UTF-16 profile functions.
#pragma once

#include <string>
#include <vector>

#include "platform/win/types.h"

struct ToolLocation {
  std::u16string folder;   // up to and including the last backslash
  std::u16string exeName;  // the executable's file name with its extension
};
ToolLocation SplitModulePath(std::u16string_view modulePath);

// The executable's own path (GetModuleFileNameW); tests name a tool in the
// simulated machine instead.
std::u16string ToolModulePath();
void SetToolModulePathForTesting(std::u16string modulePath);
ToolLocation CurrentToolLocation();
std::u16string DevIniPath();

// Empty when missing; at most 255 characters.
std::u16string ReadDevIniString(const WCHAR* section, const WCHAR* key);
int ReadDevIniInt(const WCHAR* section, const WCHAR* key, int fallback);
bool WriteDevIniString(const WCHAR* section, const WCHAR* key, const WCHAR* value);
// The key names of a section in file order.
std::vector<std::u16string> ReadDevIniKeys(const WCHAR* section);
