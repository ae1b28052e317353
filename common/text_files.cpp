/*
 * Works out the languages and file paths and keeps them in g_TextState for later lookups.
 * SetDatFilePaths depends on its order: the configured language picks the text file, and the text
 * file gives the model name. A language without a file leaves the path empty, and ReadTextValue
 * then hands out defaults.
 */
#include "common/text_files.h"

#include "common/language_number.h"
#include "common/settings_file.h"
#include "platform/spooler/winspool.h"
#include "platform/win/files.h"
#include "platform/win/profile.h"
#include "platform/win/strings.h"
#include "platform/win/sysinfo.h"

TextState g_TextState;

void ResetTextState() { g_TextState = TextState{}; }

std::u16string DriverFilePath(std::u16string_view name) {
  WCHAR directory[MAX_PATH] = {};
  DWORD needed = 0;
  // The size is given in bytes, not in UTF-16 units.
  if (!GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(directory), sizeof directory,
                                  &needed)) {
    directory[0] = u'\0';
  }
  return std::u16string(WideView(directory)).append(u"\\3\\").append(name);
}

std::u16string LanguageTextFilePath(const SharedBuildTable& names, int language) {
  const char16_t* suffix = LanguageFileSuffix(language);
  if (suffix == nullptr) return {};
  return DriverFilePath(std::u16string(names.textFilePrefix) + suffix + u".DAT");
}

void GetDrvLanguage(const SharedBuildTable& names) {
  const std::u16string settings = DataFolderFilePath(names.settingsFile);
  const int language = static_cast<int>(GetPrivateProfileIntW(SECTION_DRVDRV, KEY_LANGUAGE, 0, settings.c_str()));
  // A locale that no language lists keeps the language found before.
  if (LanguageNumber locale = LanguageOfLocale(GetSystemDefaultLCID()); locale != LANGUAGE_NONE) {
    g_TextState.localeLanguage = locale;
  }
  // LANGUAGE=3 gives 3; a missing key or 0 follows the locale. Other numbers are taken unchecked
  // here and sorted out by LanguageTextFilePath.
  g_TextState.configuredLanguage = language != 0 ? language : g_TextState.localeLanguage;
}

BOOL SetDatFilePaths(const SharedBuildTable& names) {
  g_TextState.settingsFilePath = DataFolderFilePath(names.settingsFile);
  GetDrvLanguage(names);
  g_TextState.textFilePath = LanguageTextFilePath(names, g_TextState.configuredLanguage);
  ReadTextValue(g_TextState.textFilePath, SECTION_COMMON, KEY_PRINTER_NAME, DEFAULT_MODEL_NAME,
                g_TextState.modelName, MODEL_NAME_UNITS);
  // Clearing a read-only mark lets keys be written later. The results are ignored, so a missing
  // file does not stop the set-up.
  SetFileAttributesW(g_TextState.settingsFilePath.c_str(), FILE_ATTRIBUTE_NORMAL);
  SetFileAttributesW(g_TextState.textFilePath.c_str(), FILE_ATTRIBUTE_NORMAL);
  return TRUE;
}

BOOL InitDatFilePaths(const SharedBuildTable& names) {
  // The flag is part of g_TextState, so ResetTextState makes the next call build again. A direct
  // call of SetDatFilePaths does not set it.
  if (!g_TextState.pathsBuilt) {
    SetDatFilePaths(names);
    g_TextState.pathsBuilt = true;
  }
  return TRUE;
}

void ReadTextValue(const std::u16string& path, LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR text,
                   DWORD size) {
  // An empty name would name a file in the Windows directory.
  if (path.empty()) {
    CopyTerminated(std::u16string_view(defaultValue), text, size);
    return;
  }
  GetPrivateProfileStringW(section, key, defaultValue, text, size, path.c_str());
}
