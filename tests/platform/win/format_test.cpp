/*
 * Checks printf-style formatting in UTF-16 and in bytes, first as whole strings and then through
 * calls that write into a caller's buffer. W and A turn a variadic call into the va_list that
 * FormatWideV and FormatNarrowV take, so the conversion tests compare complete results with no
 * buffer in the way. The buffer tests then pin down what happens when text does not fit: wsprintfW
 * cuts, _snwprintf returns -1 and may leave no terminator, and the StringCch and StringCb calls
 * cut, terminate and return an error.
 */
#include "platform/win/format.h"
#include "platform/win/sim/format_text.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Arguments pass through "..." unchecked, so their types must match the conversions in the format.
std::u16string W(const WCHAR* format, ...) {
  va_list args;
  va_start(args, format);
  std::u16string s = FormatWideV(format, args);
  va_end(args);
  return s;
}

std::string A(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string s = FormatNarrowV(format, args);
  va_end(args);
  return s;
}

}  // namespace

TEST(Format, IntegerConversionsFlagsWidthAndPrecision) {
  EXPECT_EQ(W(u"%d|%i|%u", -5, 7, 4000000000u), u"-5|7|4000000000");
  EXPECT_EQ(W(u"%x|%X|%o|%#x|%#X|%#o", 255, 255, 8, 255, 255, 8), u"ff|FF|10|0xff|0XFF|010");
  // Zero padding goes between sign and digits, and the width counts the sign: -7 in four places is
  // -007. A width smaller than the number cuts nothing.
  EXPECT_EQ(W(u"%03d|%04d|%02d|%01d|%4d|%-4d|", 7, -7, 123, 0, 42, 42), u"007|-007|123|0|  42|42  |");
  EXPECT_EQ(W(u"%+d|% d|%+d", 5, 5, -5), u"+5| 5|-5");
  // Precision is a minimum number of digits: 10 becomes 00a, then is padded to eight places. Zero
  // with precision 0 prints nothing.
  EXPECT_EQ(W(u"%.3d|%8.3x|%.0d|", 5, 10, 0), u"005|     00a||");
  // Each star takes an int ahead of the value it applies to, so 4, 1 gives three spaces and a 1.
  EXPECT_EQ(W(u"%*d|%-*d|%.*d", 4, 1, 3, 2, 2, 3), u"   1|2  |03");
  EXPECT_EQ(W(u"%0x", 0xAB), u"ab");
  EXPECT_EQ(W(u"%#lx", 0xDEADBEEFu), u"0xdeadbeef");
  EXPECT_EQ(W(u"%ld|%lu", LONG(-2), DWORD(0xFFFFFFFF)), u"-2|4294967295");
  EXPECT_EQ(W(u"%I64d|%lld|%I64x", -(1LL << 40), LLONG_MIN, 0x123456789ULL),
            u"-1099511627776|-9223372036854775808|123456789");
  // The size prefix narrows the value first: 70000 - 65536 = 4464, and 0x1FF keeps its low byte,
  // ff.
  EXPECT_EQ(W(u"%hd|%hu|%hhx", 70000, 70000, 0x1FF), u"4464|4464|ff");
  EXPECT_EQ(W(u"%p", reinterpret_cast<void*>(0xABC)), u"0000000000000ABC");
  EXPECT_EQ(W(u"100%% %q"), u"100% %q");
}

TEST(Format, StringAndCharacterWidthsFollowTheCallingFunction) {
  // In the wide function %s takes UTF-16 and %S takes UTF-8 bytes, so C3 A9 arrives as one unit,
  // U+00E9. The narrow function below swaps the two, while %ls and %hs mean the same in both.
  EXPECT_EQ(W(u"%s|%ls|%S|%hs", u"w\u00E9", u"x", "n\xC3\xA9", "m"), u"w\u00E9|x|n\u00E9|m");
  EXPECT_EQ(A("%s|%hs|%S|%ls", "n\xC3\xA9", "m", u"w\u00E9", u"x"), "n\xC3\xA9|m|w\xC3\xA9|x");
  EXPECT_EQ(W(u"%c%C%hc%lc", u'\u00E9', 'a', 'b', u'c'), u"\u00E9abc");
  EXPECT_EQ(A("%c%C", 'a', u'\u00E9'), "a\xC3\xA9");
  EXPECT_EQ(W(u"[%5s][%-5s][%.2s][%*.*s]", u"ab", u"ab", u"abcd", 4, 1, u"xyz"), u"[   ab][ab   ][ab][   x]");
  EXPECT_EQ(W(u"%s|%S", static_cast<const WCHAR*>(nullptr), static_cast<const char*>(nullptr)), u"(null)|(null)");
}

TEST(Format, WsprintfStopsAt1024Units) {
  const std::u16string big(2000, u'x');
  std::u16string buf(1100, u'#');
  // 1023 characters and the terminator fill the 1024 units; the '#' after them must survive.
  EXPECT_EQ(wsprintfW(buf.data(), u"%s", big.c_str()), 1023);
  EXPECT_EQ(buf[1023], 0);
  EXPECT_EQ(buf[1024], u'#');
  char narrow[16];
  EXPECT_EQ(wsprintfA(narrow, "%s-%d", "ab", 12), 5);
  EXPECT_STREQ(narrow, "ab-12");
}

TEST(Format, SnwprintfTerminatesOnlyWhenThereIsRoom) {
  struct Case {
    size_t count;
    int result;
    // The first case states its length because the literal alone would end at its embedded null.
    std::u16string contents;
  } cases[] = {
      {6, 3, std::u16string(u"abc\0##", 6)},
      {3, 3, u"abc###"},
      {2, -1, u"ab####"},
      {0, -1, u"######"},
  };
  for (const auto& c : cases) {
    std::u16string buf(6, u'#');
    EXPECT_EQ(_snwprintf(buf.data(), c.count, u"%s", u"abc"), c.result) << c.count;
    EXPECT_EQ(buf, c.contents) << c.count;
  }
}

TEST(Format, SafeStringFunctionsCutTerminateAndReport) {
  WCHAR buf[6] = {u'#', u'#', u'#', u'#', u'#', u'#'};
  EXPECT_EQ(StringCchPrintfW(buf, 4, u"%d", 123456), STRSAFE_E_INSUFFICIENT_BUFFER);
  EXPECT_EQ(std::u16string(buf), u"123");
  EXPECT_EQ(buf[4], u'#');
  EXPECT_EQ(StringCchPrintfW(buf, 0, u"x"), STRSAFE_E_INVALID_PARAMETER);
  EXPECT_EQ(StringCbPrintfW(buf, sizeof(buf), u"%s", u"abcde"), S_OK);
  EXPECT_EQ(std::u16string(buf), u"abcde");
  // This size is in bytes: 4 bytes are two units, one character and the terminator.
  EXPECT_EQ(StringCbPrintfW(buf, 4, u"%s", u"abc"), STRSAFE_E_INSUFFICIENT_BUFFER);
  EXPECT_EQ(std::u16string(buf), u"a");

  char narrow[4];
  EXPECT_EQ(StringCchPrintfA(narrow, 4, "%s", "abcdef"), STRSAFE_E_INSUFFICIENT_BUFFER);
  EXPECT_STREQ(narrow, "abc");

  WCHAR cat[6];
  EXPECT_EQ(StringCchCopyW(cat, 6, u"ab"), S_OK);
  EXPECT_EQ(StringCchCatW(cat, 6, u"cd"), S_OK);
  EXPECT_EQ(std::u16string(cat), u"abcd");
  // Four characters and a terminator leave one free unit of six, so just the "e" is added.
  EXPECT_EQ(StringCchCatW(cat, 6, u"efg"), STRSAFE_E_INSUFFICIENT_BUFFER);
  EXPECT_EQ(std::u16string(cat), u"abcde");
  EXPECT_EQ(StringCchCopyW(cat, 3, u"abcdef"), STRSAFE_E_INSUFFICIENT_BUFFER);
  EXPECT_EQ(std::u16string(cat), u"ab");

  size_t length = 99;
  // The limit includes the terminator: "abc" needs 4, and with 3 no end is found.
  EXPECT_EQ(StringCchLengthW(u"abc", 4, &length), S_OK);
  EXPECT_EQ(length, 3u);
  EXPECT_EQ(StringCchLengthW(u"abc", 3, &length), STRSAFE_E_INVALID_PARAMETER);
  EXPECT_EQ(StringCchLengthW(nullptr, 3, &length), STRSAFE_E_INVALID_PARAMETER);
  // With no terminator inside the limit there is no place to append. The array is const, so the
  // call has to fail before it writes anything.
  const WCHAR unterminated[3] = {u'a', u'b', u'c'};
  EXPECT_EQ(StringCchCatW(const_cast<WCHAR*>(unterminated), 3, u"x"), STRSAFE_E_INVALID_PARAMETER);
}
