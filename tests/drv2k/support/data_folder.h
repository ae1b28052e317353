// The product's data folder on a test machine, spelled out as the plug-in
// must find it, with the tested build's settings file and print log in it.
#pragma once

#include "platform/win/files.h"
#include "tests/support/tested_build.h"

constexpr char16_t kDataFolder[] = u"C:\\Program Files (x86)\\VK\\D4710LW";
inline constexpr const char16_t* kSettingsFile = kTestedBuild.settingsFile;
inline constexpr const char16_t* kPrintLogFile = kTestedBuild.printLogFile;

// The data folder and its parent on the current test machine.
inline void CreateDataFolder() {
  CreateDirectoryW(u"C:\\Program Files (x86)\\VK", nullptr);
  CreateDirectoryW(kDataFolder, nullptr);
}
