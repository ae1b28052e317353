// Which language the UI plug-in speaks and where its text files lie: the
// process-wide text state that the lookups of the pages and items read.
#pragma once

#include <algorithm>
#include <iterator>
#include <string>

#include "common/build_table.h"
#include "common/product.h"
#include "platform/win/types.h"

constexpr int MODEL_NAME_UNITS = 32;
// The printer name that the plug-in opens when its text file names none.
constexpr const char16_t* DEFAULT_MODEL_NAME = kModelName;
static_assert(std::size(kModelName) <= MODEL_NAME_UNITS);

// Sections and keys of the text files.
constexpr char16_t SECTION_DLG_MSG[] = u"DLG_MSG";
constexpr char16_t SECTION_ITEM[] = u"ITEM";
constexpr char16_t SECTION_SETDRV[] = u"SETDRV";
constexpr char16_t KEY_PAPER_USERDEFINED[] = u"PAPER_USERDEFINED";
constexpr char16_t SECTION_COMMON[] = u"COMMON";
constexpr char16_t KEY_PRINTER_NAME[] = u"PRINTER_NAME";

// Process-wide, for as long as the plug-in is loaded.
struct TextState {
  TextState() { std::copy(std::begin(kModelName), std::end(kModelName), modelName); }
  int configuredLanguage = 0;  // LANGUAGE of the settings file, else the locale language
  int localeLanguage = 0;      // the language of the system default locale; kept when that maps to none
  std::u16string settingsFilePath;
  std::u16string textFilePath;  // of the configured language; empty when it names no file
  WCHAR modelName[MODEL_NAME_UNITS] = {};  // DEFAULT_MODEL_NAME until a text file names the model
  bool pathsBuilt = false;
  bool itemNamesLoaded = false;
};
extern TextState g_TextState;
// Back to the state of a freshly loaded plug-in; for tests.
void ResetTextState();

// <printer-driver directory>\3\name: where the installed driver files lie.
std::u16string DriverFilePath(std::u16string_view name);
// The text file of a language; empty for a number outside 1..7.
std::u16string LanguageTextFilePath(const SharedBuildTable& names, int language);

// Works out the locale and the configured language from LANGUAGE of the
// settings file and the system default locale.
void GetDrvLanguage(const SharedBuildTable& names);
// Builds both paths, works out the languages and reads the model name;
// clears the attributes of both files. Always TRUE.
BOOL SetDatFilePaths(const SharedBuildTable& names);
// SetDatFilePaths, the first time of the process only. Always TRUE.
BOOL InitDatFilePaths(const SharedBuildTable& names);

// One value of a text file into a buffer of `size` units, the default when
// the file, section or key is missing or the path is empty.
void ReadTextValue(const std::u16string& path, LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR text,
                   DWORD size);
