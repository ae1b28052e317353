/*
 * Checks the place of the settings file and how a text is made fit to be one value in it.
 */
#include "common/settings_file.h"

#include <gtest/gtest.h>

#include "platform/win/sim/testing.h"
#include "tests/support/tested_build.h"

namespace {

TEST(SettingsFile, LiesInTheDataFolderUnderThe32BitProgramFiles) {
  ScopedMachineRoot root;
  EXPECT_EQ(DataFolderPath(), u"C:\\Program Files (x86)\\VK\\D4710LW");
  EXPECT_EQ(SettingsFilePath(), kTestedBuild.settingsFile);
}

TEST(SettingsFile, ValueTextsHoldNoLineBreakAndKeepWholeCharacters) {
  // The emoji takes two UTF-16 units: after "ab" a limit of 3 leaves room for one, so it is
  // dropped whole, while 4 keeps it.
  struct Case {
    std::u16string text;
    size_t maxUnits;
    std::u16string expected;
  } cases[] = {
      {u"Report.pdf", 120, u"Report.pdf"},
      {u"a\r\n[JobInfo]\r\nCopies=99", 120, u"a[JobInfo]Copies=99"},
      {u"x\ny", 3, u"xy"},
      {u"ab\U0001F600", 3, u"ab"},
      {u"ab\U0001F600", 4, u"ab\U0001F600"},
      {u"", 5, u""},
  };
  for (const Case& c : cases) EXPECT_EQ(SettingsValueText(c.text, c.maxUnits), c.expected);
}

}  // namespace
