/*
 * Reads the halftone test switches and the Windows Server 2003 setting from the settings file,
 * with defaults where a key is missing.
 */
#include "drv2k/com/device_settings.h"

#include <string>

#include "common/settings_file.h"
#include "drv2k/build_table.h"
#include "platform/win/profile.h"

HalftoneSwitches ReadHalftoneSwitches() {
  std::u16string file = SettingsFilePath();
  HalftoneSwitches switches;
  if (!g_RenderBuild.readsHalftoneSwitches) return switches;
  auto read = [&](LPCWSTR key, INT fallback) {
    return static_cast<INT>(GetPrivateProfileIntW(SECTION_HALFTONE, key, fallback, file.c_str()));
  };
  // Each field's default doubles as the fallback, so a missing key leaves it unchanged.
  switches.Debug = read(KEY_HALFTONE_DEBUG, switches.Debug);
  switches.Value = read(KEY_HALFTONE_VALUE, switches.Value);
  switches.Gama = read(KEY_HALFTONE_GAMMA, switches.Gama);
  return switches;
}

bool DecideIs2003() {
  std::u16string file = SettingsFilePath();
  if (GetPrivateProfileIntW(SECTION_DRVDRV, KEY_IS2003, 0, file.c_str()) != 0) return true;
  if (!IsWindows2003()) return false;
  // Only a positive probe is stored; after a negative one the next call probes again.
  WritePrivateProfileStringW(SECTION_DRVDRV, KEY_IS2003, u"1", file.c_str());
  return true;
}
