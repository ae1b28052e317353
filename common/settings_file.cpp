/*
 * Builds paths below the shared data folder, handing an empty path on when the folder is unknown,
 * and prepares texts as values of the settings file.
 */
#include "common/settings_file.h"

#include "common/build_table.h"
#include "common/product.h"
#include "common/text_units.h"
#include "platform/win/errors.h"
#include "platform/win/folders.h"
#include "platform/win/strings.h"

std::u16string DataFolderPath() {
  WCHAR programFiles[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_PROGRAM_FILESX86, nullptr, SHGFP_TYPE_CURRENT, programFiles))) return {};
  return std::u16string(WideView(programFiles)) + u"\\VK\\" + kModelName;
}

std::u16string DataFolderFilePath(std::u16string_view name) {
  std::u16string folder = DataFolderPath();
  if (!folder.empty()) folder.append(u"\\").append(name);
  return folder;
}

std::u16string SettingsFilePath() { return DataFolderFilePath(g_SharedBuild.settingsFile); }

std::u16string SettingsValueText(std::u16string_view text, size_t maxUnits) {
  std::u16string kept;
  // The cut comes before the line breaks go: with maxUnits 4, "ab", CR, LF, "cd" gives "ab", not
  // "abcd".
  for (char16_t c : CutUtf16(text, maxUnits)) {
    if (c != u'\r' && c != u'\n') kept.push_back(c);
  }
  return kept;
}
