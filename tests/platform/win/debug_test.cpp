/*
 * Checks that debug text, narrow or wide, reaches live captures as UTF-8, and stderr only under an
 * environment setting. Captures nest: text goes to the inner and the outer one alike, in the order
 * written.
 */
#include "platform/win/debug.h"
#include "platform/win/sim/debug_capture.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(DebugOutput, CapturesEveryTextAsUtf8WhileTheCaptureLives) {
  OutputDebugStringA("before\n");
  DebugCapture outer;
  OutputDebugStringW(u"UI:  \u00E9t\u00E9\r\n");
  {
    DebugCapture inner;
    OutputDebugStringA("OEMUNI:  page 1\n");
    // A null text is still recorded, as an empty string.
    OutputDebugStringW(nullptr);
    EXPECT_EQ(inner.Lines(), (std::vector<std::string>{"OEMUNI:  page 1\n", ""}));
  }
  // "before" is absent, since it was written ahead of this capture.
  EXPECT_EQ(outer.Lines(), (std::vector<std::string>{"UI:  \xC3\xA9t\xC3\xA9\r\n", "OEMUNI:  page 1\n", ""}));
}

TEST(DebugOutput, IsEchoedToStderrOnlyWhenTheEnvironmentAsks) {
  struct Case {
    const char* setting;  // null: unset
    std::string echoed;
  } cases[] = {{nullptr, ""}, {"0", ""}, {"1", "UI:  \xC3\xA9\nOEMUNI:  x\n"}};
  for (const Case& c : cases) {
    if (c.setting != nullptr) {
      setenv("D47_DEBUG_OUTPUT", c.setting, 1);
    } else {
      unsetenv("D47_DEBUG_OUTPUT");
    }
    testing::internal::CaptureStderr();
    OutputDebugStringW(u"UI:  \u00E9\n");
    OutputDebugStringA("OEMUNI:  x\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.echoed) << (c.setting ? c.setting : "unset");
  }
  unsetenv("D47_DEBUG_OUTPUT");
}
