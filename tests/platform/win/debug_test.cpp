#include "platform/win/debug.h"

#include <gtest/gtest.h>

TEST(DebugOutput, CapturesEveryTextAsUtf8WhileTheCaptureLives) {
  OutputDebugStringA("before\n");
  DebugCapture outer;
  OutputDebugStringW(u"UI:  \u00E9t\u00E9\r\n");
  {
    DebugCapture inner;
    OutputDebugStringA("OEMUNI:  page 1\n");
    OutputDebugStringW(nullptr);
    EXPECT_EQ(inner.Lines(), (std::vector<std::string>{"OEMUNI:  page 1\n", ""}));
  }
  EXPECT_EQ(outer.Lines(), (std::vector<std::string>{"UI:  \xC3\xA9t\xC3\xA9\r\n", "OEMUNI:  page 1\n", ""}));
}
