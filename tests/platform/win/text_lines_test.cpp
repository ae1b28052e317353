/*
 * Checks the text helpers that split lines, split key and value, and prepare text for a new
 * section.
 */
#include "platform/win/sim/text_lines.h"

#include <gtest/gtest.h>

#include <string>

TEST(TextLines, LineEndsAndTheirCarriageReturnsGo) {
  using Lines = std::vector<std::string_view>;
  struct Case {
    std::string text;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"\n", {""}},
      {"a\nb", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\r\n\r\nb\r", {"a", "", "b"}},
      {"a\r\r\nb", {"a", "b"}},
      {"a\rb\n", {"a\rb"}},
  };
  // Carriage returns go only at a line's end, however many there are; one inside a line stays.
  for (const Case& c : cases) EXPECT_EQ(TextLines(c.text), c.lines) << c.text;
}

TEST(TextLines, EntriesSplitAtTheFirstEqualsSign) {
  const auto entry = SplitKeyValue("Key=a=b");
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->key, "Key");
  EXPECT_EQ(entry->value, "a=b");
  // A lone equals sign is still an entry, with both parts empty.
  const auto empty = SplitKeyValue("=");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->key, "");
  EXPECT_EQ(empty->value, "");
  EXPECT_FALSE(SplitKeyValue("no equals sign"));
}

TEST(TextLines, ANewSectionIsSetOffByOneBlankLine) {
  const struct {
    std::string text, started;
  } cases[] = {
      {"", ""},           {"a", "a\n\n"},         {"a\n", "a\n\n"},           {"a\n\n", "a\n\n"},
      {"a\r\n\r\n", "a\r\n\r\n"}, {"a\n \n", "a\n \n"}, {"\n", "\n"},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    // Edits in place: "a" gains two line feeds, "a\n" one, and a last line holding only a space
    // already counts as blank.
    StartNewSection(text);
    EXPECT_EQ(text, c.started) << c.text;
  }
}
