#include "platform/win/errors.h"
#include "platform/win/strings.h"

#include <gtest/gtest.h>

TEST(Utf, RoundTripsBmpAndSurrogatePairs) {
  const std::string utf8 = "A\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80";  // A, e-acute, a CJK ideograph, an emoji
  const std::u16string utf16 = u"A\u00E9\u4E2D\U0001F600";
  EXPECT_EQ(Utf8ToUtf16(utf8), utf16);
  EXPECT_EQ(Utf16ToUtf8(utf16), utf8);
}

TEST(Utf, InvalidInputBecomesReplacementCharacters) {
  struct Case {
    std::string utf8;
    std::u16string expected;
  } cases[] = {
      {"a\xFF" "b", u"a\uFFFDb"},
      {"\xC3", u"\uFFFD"},                 // truncated sequence
      {"\xC0\xAF", u"\uFFFD\uFFFD"},       // overlong slash
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToUtf16(c.utf8), c.expected) << c.utf8;
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800)) + u"x"), "\xEF\xBF\xBDx");
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xDC00))), "\xEF\xBF\xBD");
}

// Text in another encoding read and written back byte for byte: each byte
// that is no part of a UTF-8 character is the unit U+DC00 plus its value.
TEST(Utf, BytesThatAreNotUtf8AreKeptWhenAskedFor) {
  struct Case {
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {"Caf\xE9", u"Caf\xDCE9"},                            // Latin-1
      {"Caf\xC3\xA9", u"Caf\u00E9"},                         // UTF-8 as it is
      {"\xC3", u"\xDCC3"},                                  // truncated sequence
      {"\xC0\xAF", u"\xDCC0\xDCAF"},                        // overlong slash
      {"\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"},              // encoded surrogate
      {"\xF0\x9F\x98\x80\xFF", u"\U0001F600\xDCFF"},       // a pair, then a byte
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8ToUtf16KeepingBytes(c.bytes), c.text) << c.bytes;
    EXPECT_EQ(Utf16ToUtf8KeepingBytes(c.text), c.bytes) << c.bytes;
  }
  // Units that stand for no byte are written as the replacement character.
  EXPECT_EQ(Utf16ToUtf8KeepingBytes(std::u16string(1, char16_t(0xDC7F))), "\xEF\xBF\xBD");
  EXPECT_EQ(Utf16ToUtf8KeepingBytes(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

TEST(CodePages, ConvertWithSizeQueriesTerminatorsAndShortBuffers) {
  for (UINT cp : {CP_ACP, CP_OEMCP, CP_UTF8}) {
    EXPECT_EQ(MultiByteToWideChar(cp, 0, "h\xC3\xA9", -1, nullptr, 0), 3);
    WCHAR wide[3];
    EXPECT_EQ(MultiByteToWideChar(cp, 0, "h\xC3\xA9", -1, wide, 3), 3);
    EXPECT_EQ(std::u16string(wide), u"h\u00E9");
    EXPECT_EQ(WideCharToMultiByte(cp, 0, u"h\u00E9", 2, nullptr, 0, nullptr, nullptr), 3);
    char narrow[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(WideCharToMultiByte(cp, 0, u"h\u00E9", 2, narrow, 4, nullptr, nullptr), 3);
    EXPECT_EQ(narrow[3], 'x');  // an explicit length carries no terminator
  }
  WCHAR small[2];
  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", -1, small, 2), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", -1, nullptr, 0), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", 0, nullptr, 0), 0);
}

TEST(Lstr, CopyConcatenateAndCompare) {
  WCHAR buf[8];
  lstrcpyW(buf, u"ab");
  lstrcatW(buf, u"cd");
  EXPECT_EQ(std::u16string(buf), u"abcd");
  EXPECT_EQ(lstrlenW(buf), 4);
  EXPECT_EQ(lstrlenW(nullptr), 0);
  EXPECT_EQ(lstrlenA("abc"), 3);

  WCHAR cut[4] = {u'x', u'x', u'x', u'x'};
  lstrcpynW(cut, u"abcdef", 3);
  EXPECT_EQ(std::u16string(cut), u"ab");
  EXPECT_EQ(cut[3], u'x');

  EXPECT_EQ(lstrcmpW(u"a", u"b"), -1);
  EXPECT_EQ(lstrcmpW(u"b", u"a"), 1);
  EXPECT_EQ(lstrcmpW(u"a", u"A") != 0, true);
  EXPECT_EQ(lstrcmpiW(u"Hello", u"hELLO"), 0);
  EXPECT_EQ(lstrcmpiW(u"\u00C9t\u00E9", u"\u00E9T\u00C9"), 0);
  EXPECT_EQ(lstrcmpiW(u"\u0416", u"\u0436"), 0);  // Cyrillic
  EXPECT_LT(lstrcmpiW(u"abc", u"ABD"), 0);
  EXPECT_LT(lstrcmpiW(u"ab", u"abc"), 0);
  EXPECT_EQ(lstrcmpiA("Program Files", "PROGRAM files"), 0);
  EXPECT_TRUE(EqualsNoCase(std::string_view("\xC3\xA9"), std::string_view("\xC3\x89")));
}
