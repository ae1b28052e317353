// The product's data folder on a test machine, spelled out as the plug-in
// must find it, with the settings file and the print log in it.
#pragma once

#include "platform/win/files.h"

constexpr char16_t kDataFolder[] = u"C:\\Program Files (x86)\\VK\\D4710LW";
constexpr char16_t kSettingsFile[] = u"C:\\Program Files (x86)\\VK\\D4710LW\\D4710LW_SMD.DAT";
constexpr char16_t kPrintLogFile[] = u"C:\\Program Files (x86)\\VK\\D4710LW\\USB.log";

// The data folder and its parent on the current test machine.
inline void CreateDataFolder() {
  CreateDirectoryW(u"C:\\Program Files (x86)\\VK", nullptr);
  CreateDirectoryW(kDataFolder, nullptr);
}
