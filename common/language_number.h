// The language number that the installer, both plug-ins and the WLAN tool
// share, and the system default locales that stand for each language.
#pragma once

#include "platform/win/types.h"

enum LanguageNumber : int {
  LANGUAGE_NONE = 0,  // no language: every text is its built-in default
  LANGUAGE_CHINESE = 1,
  LANGUAGE_ENGLISH = 2,
  LANGUAGE_RUSSIAN = 3,
  LANGUAGE_FRENCH = 4,
  LANGUAGE_SPANISH = 5,
  LANGUAGE_TURKISH = 6,
  LANGUAGE_ARABIC = 7,
};
constexpr int LANGUAGE_FIRST = LANGUAGE_CHINESE;
constexpr int LANGUAGE_LAST = LANGUAGE_ARABIC;

// True for 1..7, the numbers that name a text file.
constexpr bool IsLanguageNumber(int language) { return language >= LANGUAGE_FIRST && language <= LANGUAGE_LAST; }

// The language of a system default locale id; LANGUAGE_NONE for a locale
// that no language lists (1025 among them).
LanguageNumber LanguageOfLocale(LCID locale);

// The suffix of the language's text files ("CN", "ENG", ...); null outside
// 1..7.
const char16_t* LanguageFileSuffix(int language);
