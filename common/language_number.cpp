/*
 * Maps a Windows locale id to the program's language number, and that number to the suffix of its
 * text files, through two constant tables.
 */
#include "common/language_number.h"

#include <array>

namespace {

struct LocaleLanguage {
  LCID locale;
  LanguageNumber language;
};

constexpr LocaleLanguage kLocaleLanguages[] = {
    {1028, LANGUAGE_CHINESE},  {2052, LANGUAGE_CHINESE},  {1033, LANGUAGE_ENGLISH}, {2057, LANGUAGE_ENGLISH},
    {1049, LANGUAGE_RUSSIAN},  {2073, LANGUAGE_RUSSIAN},  {1036, LANGUAGE_FRENCH},  {1034, LANGUAGE_SPANISH},
    {3082, LANGUAGE_SPANISH},  {1055, LANGUAGE_TURKISH},  {14337, LANGUAGE_ARABIC}, {10241, LANGUAGE_ARABIC},
    {2049, LANGUAGE_ARABIC},   {6145, LANGUAGE_ARABIC},   {16385, LANGUAGE_ARABIC},
};

// Ordered by language number from LANGUAGE_FIRST on: LANGUAGE_RUSSIAN is 3, so index 3 - 1 = 2
// gives RUS. A suffix out of order would send a language to another one's files.
constexpr std::array<const char16_t*, LANGUAGE_LAST> kFileSuffixes = {u"CN",  u"ENG", u"RUS", u"FRE",
                                                                       u"SPA", u"TUR", u"ARA"};

}  // namespace

LanguageNumber LanguageOfLocale(LCID locale) {
  for (const LocaleLanguage& row : kLocaleLanguages) {
    if (row.locale == locale) return row.language;
  }
  return LANGUAGE_NONE;
}

const char16_t* LanguageFileSuffix(int language) {
  return IsLanguageNumber(language) ? kFileSuffixes[language - LANGUAGE_FIRST] : nullptr;
}
