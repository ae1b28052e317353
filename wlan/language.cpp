/*
 * Converts between stored settings, language numbers 1 to 7 and list indexes 0 to 6, and looks up
 * library and display names. Numbers and indexes are checked before a table is read, so a bad one
 * yields a fallback.
 */
#include "wlan/language.h"

#include "wlan/dev_ini.h"

namespace {

// Index in the language list = language number - 1.
constexpr const WCHAR* kLibraries[kLanguageListSize] = {u"Chinese.dll", u"English.dll", u"Russian.dll",
                                                       u"French.dll",  u"Spanish.dll", u"Turkish.dll",
                                                       u"Arabic.dll"};
// Must keep the order of kLibraries, since both tables share one index.
constexpr const WCHAR* kListNames[kLanguageListSize] = {u"简体中文", u"English", u"Русский", u"Français",
                                                       u"Español",  u"Türkçe",  u"العربية"};

}  // namespace

int LanguageFromSetting(int stored) {
  return stored >= kLanguageChinese && stored <= kLanguageArabic ? stored : kLanguageEnglish;
}

int ReadStoredLanguage() { return ReadDevIniInt(u"Language", u"WifiPrep", kLanguageChinese); }

// A stored 9 becomes 2 and so picks index 1, "English.dll".
const WCHAR* LanguageLibraryName(int language) { return kLibraries[LanguageFromSetting(language) - 1]; }

const WCHAR* LanguageListName(int index) {
  return index >= 0 && index < kLanguageListSize ? kListNames[index] : u"";
}

int LanguageListIndex(int language) { return LanguageFromSetting(language) - 1; }

int LanguageAtListIndex(int index) {
  return index >= 0 && index < kLanguageListSize ? index + 1 : kLanguageChinese;
}
