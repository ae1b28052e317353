// The tool's interface languages: the language numbers shared with the rest
// of the package, their resource libraries and the language list's order.
#pragma once

#include "platform/win/types.h"

constexpr int kLanguageChinese = 1;
constexpr int kLanguageEnglish = 2;
constexpr int kLanguageArabic = 7;
constexpr int kLanguageListSize = 7;

// [Language] WifiPrep as stored: 1 and 3 to 7 stand for themselves, any
// other value (2 among them) for English.
int LanguageFromSetting(int stored);
// The stored language, default Chinese when the key is missing.
int ReadStoredLanguage();
// "Chinese.dll" ... "Arabic.dll" for a language number.
const WCHAR* LanguageLibraryName(int language);
// The list's names in their own languages, by index.
const WCHAR* LanguageListName(int index);
int LanguageListIndex(int language);
// No selection (CB_ERR) counts as the first entry.
int LanguageAtListIndex(int index);
