/*
 * Reads the driver's language number from its settings file under Program Files and mirrors
 * Chinese or English into a global flag.
 */
#include "common/language_number.h"
#include "common/settings_file.h"
#include "platform/win/errors.h"
#include "platform/win/folders.h"
#include "platform/win/profile.h"
#include "setup/driver.h"
#include "setup/model_profile.h"

#include <string>

int CDriver::ReadLanguageSetting() const {
  WCHAR programFiles[MAX_PATH];
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_PROGRAM_FILES, nullptr, SHGFP_TYPE_CURRENT, programFiles))) return 0;
  const std::u16string path = std::u16string(programFiles) + u"\\VK\\" + g_Profile.DataDirName + u"\\" +
                              SettingsFileName;
  // A path that does not fit names no file the plug-ins would read.
  if (path.size() >= MAX_PATH) return 0;
  // A missing file or key also yields 0, the same value as the early returns.
  const int language = static_cast<int>(GetPrivateProfileIntW(SECTION_DRVDRV, KEY_LANGUAGE, 0, path.c_str()));
  // Any other number leaves the flag as it was, as do the early returns.
  if (language == LANGUAGE_CHINESE) g_SettingIsChinese = 1;
  if (language == LANGUAGE_ENGLISH) g_SettingIsChinese = 0;
  return language;
}
