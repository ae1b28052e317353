#include <gtest/gtest.h>

#include "platform/win/process/sim/started_programs.h"
#include "setup/command_line.h"
#include "setup/wmi_query.h"

namespace {

TEST(CommandLine, TheTableByteForByte) {
  EXPECT_EQ(PackageParameters(u"C:\\pkg/print/D4710LW_PrinterINF.INF"),
            u" -i -a \"C:\\pkg/print/D4710LW_PrinterINF.INF\"");
  EXPECT_EQ(DriverUpdateParameters(u"C:\\pkg\\print\\D4710LW_PrinterINF.INF", u"USBPRINTD4710LW3E7D"),
            u" update \"C:\\pkg\\print\\D4710LW_PrinterINF.INF\" \"USBPRINTD4710LW3E7D\"");
  EXPECT_EQ(PrinterParameters(u"D4710LW", u"C:\\pkg\\print\\D4710LW_PrinterINF.INF", u"USB001", u"D4710LW"),
            u" printui.dll,PrintUIEntry /if /b \"D4710LW\"\t/f \"C:\\pkg\\print\\D4710LW_PrinterINF.INF\" /r "
            u"\"USB001\" /m \"D4710LW\"");
  EXPECT_EQ(DeletePrinterCommand(u"D4710LW (Copy 1)"), u"rundll32 printui.dll,PrintUIEntry /dl /n \"D4710LW (Copy 1)\"");
  EXPECT_EQ(TaskkillParameters(u"D4710LW_monitor.EXE"), u" /f /im D4710LW_monitor.EXE");
}

TEST(CommandLine, AHostileValueStaysOneArgumentOrMakesNoCommand) {
  // Blanks and tabs stay inside the quotes: the program reads one word.
  const auto spaced = PrinterParameters(u"My\tPrinter on desk", u"C:\\a b\\x.inf", u"10.0.0.1 /r X", u"D4710LW");
  ASSERT_TRUE(spaced);
  const auto words = SplitParameters(*spaced);
  ASSERT_EQ(words.size(), 10u);
  EXPECT_EQ(words[3], u"My\tPrinter on desk");
  EXPECT_EQ(words[7], u"10.0.0.1 /r X");
  for (const char16_t* hostile : {u"a\" /m \"Other", u"\"", u"x\""}) {
    EXPECT_FALSE(PrinterParameters(hostile, u"C:\\x.inf", u"USB001", u"D"));
    EXPECT_FALSE(PrinterParameters(u"P", u"C:\\x.inf", hostile, u"D"));
    EXPECT_FALSE(DriverUpdateParameters(hostile, u"ID"));
    EXPECT_FALSE(PackageParameters(hostile));
    EXPECT_FALSE(DeletePrinterCommand(hostile));
  }
}

TEST(WqlLiteral, EscapesQuotesBackslashesAndWildcards) {
  struct Case {
    const char16_t* text;
    const char16_t* literal;
  } cases[] = {
      {u"D4710LW", u"D4710LW"},
      {u"D4710LW_NET", u"D4710LW[_]NET"},
      {u"50%", u"50[%]"},
      {u"O'Brien\\x", u"O\\'Brien\\\\x"},
      {u"[a]", u"[[]a]"},
  };
  for (const Case& c : cases) EXPECT_EQ(WqlLiteral(c.text), c.literal);
}

}  // namespace
