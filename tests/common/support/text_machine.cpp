/*
 * Puts text and settings files on the simulated machine for the text tests, and clears the text
 * state and item names around each test, since both outlive a single test.
 */
#include "text_machine.h"

#include <fstream>

#include "common/item_names.h"
#include "common/settings_file.h"
#include "platform/win/profile.h"
#include "platform/win/sim/machine.h"

std::u16string TextFileOf(const SharedBuildTable& names, std::u16string_view suffix) {
  return std::u16string(kDriverFilesFolder) + names.textFilePrefix + std::u16string(suffix) + u".DAT";
}

void WriteUtf16File(std::u16string_view windowsPath, std::u16string_view text) {
  const size_t cut = windowsPath.rfind(u'\\');
  auto folder = MapOrCreateWindowsFolder(windowsPath.substr(0, cut));
  ASSERT_TRUE(folder.has_value());
  const std::u16string name(windowsPath.substr(cut + 1));
  std::ofstream out(*folder / std::string(name.begin(), name.end()), std::ios::binary);
  out.put('\xFF').put('\xFE');
  // Each unit goes out low byte first, matching the FF FE mark: 'A' (0x0041) becomes 41 00.
  for (char16_t c : text) out.put(static_cast<char>(c & 0xFF)).put(static_cast<char>(c >> 8));
  ASSERT_TRUE(out.good());
}

void WriteLanguageSetting(const SharedBuildTable& names, int language) {
  ASSERT_TRUE(MapOrCreateWindowsFolder(DataFolderPath()).has_value());
  // The value is a single character, so just 0 to 9 give a digit: 3 is written as "3".
  const std::u16string value = std::u16string(1, static_cast<char16_t>(u'0' + language));
  ASSERT_TRUE(WritePrivateProfileStringW(SECTION_DRVDRV, KEY_LANGUAGE, value.c_str(),
                                         DataFolderFilePath(names.settingsFile).c_str()));
}

void TextMachine::SetUp() {
  ResetTextState();
  ResetItemNames();
}

void TextMachine::TearDown() {
  ResetTextState();
  ResetItemNames();
}
