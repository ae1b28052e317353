/*
 * Checks both steps from a system locale to a text file: the locale gives a language number, and
 * the number gives the file's suffix.
 */
#include "common/language_number.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The whole locale id counts and not just its primary language: 1028, 2052 and 4100 share the low
// ten bits 4, yet 4100 gives 0.
TEST(LanguageNumber, SystemLocalesMapToTheirLanguage) {
  struct Case {
    LCID locale;
    int language;
  } cases[] = {
      {1028, 1},  {2052, 1},  {1033, 2}, {2057, 2}, {1049, 3},  {2073, 3},  {1036, 4}, {1034, 5},
      {3082, 5},  {1055, 6},  {14337, 7}, {10241, 7}, {2049, 7}, {6145, 7}, {16385, 7},
      // Arabic of Saudi Arabia and locales no language lists name nothing.
      {1025, 0}, {0, 0}, {1031, 0}, {4100, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(LanguageOfLocale(c.locale), c.language) << c.locale;
}

TEST(LanguageNumber, OnlyOneToSevenNameATextFileSuffix) {
  // The index is the language number; 0 and 8 lie just outside the valid range.
  const char16_t* expected[] = {nullptr, u"CN", u"ENG", u"RUS", u"FRE", u"SPA", u"TUR", u"ARA", nullptr};
  for (int language = 0; language <= 8; ++language) {
    const char16_t* suffix = LanguageFileSuffix(language);
    if (expected[language] == nullptr) {
      EXPECT_EQ(suffix, nullptr) << language;
    } else {
      ASSERT_NE(suffix, nullptr) << language;
      EXPECT_EQ(std::u16string(suffix), expected[language]) << language;
    }
  }
  EXPECT_EQ(LanguageFileSuffix(-1), nullptr);
}

}  // namespace
