/*
 * Checks what the debug output functions send, by formatting a text and comparing it with the
 * lines a DebugCapture collected. Each capture is made before the first output of its test, and
 * wide output is compared as narrow text too.
 */
#include "common/debug_output.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/win/debug.h"
#include "platform/win/sim/debug_capture.h"

namespace {

// DbgOutVW takes a va_list, so this wrapper makes one and lets a test choose the maximum length.
BOOL SendWide(size_t maxLength, LPCWSTR format, ...) {
  va_list args;
  va_start(args, format);
  BOOL sent = DbgOutVW(maxLength, format, args);
  va_end(args);
  return sent;
}

TEST(DebugOutput, WideTextIsFormattedWithPrefixAndSentOnce) {
  DebugCapture capture;
  EXPECT_TRUE(DbgOutW(DLLTEXT("DevMode() dwMode = %d, %s.\r\n"), 5, u"x"));
  // The doubled percent sign must come out as one, which shows that the text passes through the
  // formatting once.
  EXPECT_TRUE(DbgOutW(ERRORTEXT("%d%%\r\n"), 7));
  EXPECT_EQ(capture.Lines(),
            (std::vector<std::string>{"OEMUNI:  DevMode() dwMode = 5, x.\r\n", "ERROR OEMUNI:  7%\r\n"}));
}

TEST(DebugOutput, WideTextIsCutToTheMaximumLength) {
  DebugCapture capture;
  std::u16string longText(300, u'a');
  EXPECT_TRUE(DbgOutW(u"%s", longText.c_str()));
  // The limit counts characters without the terminator, so 3 leaves "abc"; a cut text still counts
  // as sent.
  EXPECT_TRUE(SendWide(3, u"abcdef"));
  ASSERT_EQ(capture.Lines().size(), 2u);
  EXPECT_EQ(capture.Lines()[0], std::string(DBG_MAX_WIDE_TEXT, 'a'));
  EXPECT_EQ(capture.Lines()[1], "abc");
}

TEST(DebugOutput, RefusesMissingFormatOrZeroLength) {
  DebugCapture capture;
  EXPECT_FALSE(SendWide(0, u"text"));
  EXPECT_FALSE(SendWide(260, nullptr));
  EXPECT_FALSE(DbgOutA(nullptr));
  EXPECT_TRUE(capture.Lines().empty());
}

TEST(DebugOutput, NarrowTextOfAnyLengthIsSentWhole) {
  DebugCapture capture;
  // Together with "|42" this makes 3003 characters, which must arrive as one line.
  std::string longText(3000, 'b');
  EXPECT_TRUE(DbgOutA("%s|%d", longText.c_str(), 42));
  ASSERT_EQ(capture.Lines().size(), 1u);
  EXPECT_EQ(capture.Lines()[0], longText + "|42");
}

TEST(DebugOutput, EveryTraceAndWarningPassesTheLevelTest) {
  EXPECT_TRUE(DbgLevelAllows(DBG_VERBOSE));
  EXPECT_TRUE(DbgLevelAllows(DBG_WARNING));
  // A level without bits is refused.
  EXPECT_FALSE(DbgLevelAllows(0));
  DebugCapture capture;
  DBGMSG(DBG_VERBOSE, UITEXT("lpdm = NULL A\r\n"));
  EXPECT_EQ(capture.Lines(), std::vector<std::string>{"UI:  lpdm = NULL A\r\n"});
}

}  // namespace
