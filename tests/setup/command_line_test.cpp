/*
 * Checks the parameter strings built for outside programs and the escaping of text for WQL. The
 * builders are compared with exact strings first; then awkward values are put through them and
 * split again with SplitParameters, which must give back the same arguments.
 */
#include <gtest/gtest.h>

#include "platform/win/process/sim/started_programs.h"
#include "platform/win/strings.h"
#include "setup/command_line.h"
#include "setup/wmi_query.h"

namespace {

TEST(CommandLine, TheTableByteForByte) {
  EXPECT_EQ(PackageParameters(u"C:\\pkg/print/D4710LW_PrinterINF.INF"),
            u" -i -a \"C:\\pkg/print/D4710LW_PrinterINF.INF\"");
  EXPECT_EQ(DriverUpdateParameters(u"C:\\pkg\\print\\D4710LW_PrinterINF.INF", u"USBPRINTD4710LW3E7D"),
            u" update \"C:\\pkg\\print\\D4710LW_PrinterINF.INF\" \"USBPRINTD4710LW3E7D\"");
  // The tab before /f is part of the expected text, as is the leading space here and in the other
  // parameter strings.
  EXPECT_EQ(PrinterParameters(u"D4710LW", u"C:\\pkg\\print\\D4710LW_PrinterINF.INF", u"USB001", u"D4710LW"),
            u" printui.dll,PrintUIEntry /if /b \"D4710LW\"\t/f \"C:\\pkg\\print\\D4710LW_PrinterINF.INF\" /r "
            u"\"USB001\" /m \"D4710LW\"");
  EXPECT_EQ(DeletePrinterCommand(u"D4710LW (Copy 1)"), u"rundll32 printui.dll,PrintUIEntry /dl /n \"D4710LW (Copy 1)\"");
  EXPECT_EQ(DeletePrinterCommand(u"Bob \"big\" laser"), u"rundll32 printui.dll,PrintUIEntry /dl /n \"Bob \\\"big\\\" laser\"");
  EXPECT_EQ(TaskkillParameters(u"D4710LW_monitor.EXE"), u" /f /im D4710LW_monitor.EXE");
}

TEST(CommandLine, QuotesAsTheCommandLineParserReadsBack) {
  struct Case {
    const char16_t* value;
    const char16_t* quoted;
  } cases[] = {
      {u"D4710LW", u"\"D4710LW\""},
      {u"", u"\"\""},
      {u"Bob \"big\" laser", u"\"Bob \\\"big\\\" laser\""},
      {u"C:\\a b\\", u"\"C:\\a b\\\\\""},          // a closing backslash is doubled
      {u"\\\\srv\\q", u"\"\\\\srv\\q\""},         // others stay as they are
      {u"a\\\"b", u"\"a\\\\\\\"b\""},               // one before a quote: three
  };
  // Backslashes matter only before a quote. In a\"b the one backslash is doubled and the quote
  // gets its own, which makes three; in \\srv\q none is touched.
  for (const Case& c : cases) EXPECT_EQ(Quoted(c.value), c.quoted) << Utf16ToUtf8(c.value);
}

// Whatever a printer's name, port or path holds, the started program reads
// it back as one argument, as it was, and no option of its own.
TEST(CommandLine, AHostileValueStaysOneArgumentAsItWas) {
  const char16_t* hostile[] = {u"My\tPrinter on desk", u"10.0.0.1 /r X", u"a\" /m \"Other", u"\"", u"x\"",
                               u"Bob \"big\" laser", u"C:\\a b\\", u"a\\\" /q", u"\\\\\"", u""};
  for (const char16_t* value : hostile) {
    SCOPED_TRACE(Utf16ToUtf8(value));
    // The value serves as both printer name and port. The ten arguments are the entry point, /if,
    // /b, name, /f, file, /r, port, /m and model, so the values sit at 3, 5, 7 and 9. A value that
    // split would change the count.
    const auto printer = SplitParameters(PrinterParameters(value, u"C:\\x.inf", value, u"D4710LW"));
    ASSERT_EQ(printer.size(), 10u);
    EXPECT_EQ(printer[3], value);
    EXPECT_EQ(printer[5], u"C:\\x.inf");
    EXPECT_EQ(printer[7], value);
    EXPECT_EQ(printer[9], u"D4710LW");
    EXPECT_EQ(SplitParameters(DriverUpdateParameters(value, value)),
              (std::vector<std::u16string>{u"update", value, value}));
    EXPECT_EQ(SplitParameters(PackageParameters(value)), (std::vector<std::u16string>{u"-i", u"-a", value}));
    const std::u16string deletion = DeletePrinterCommand(value);
    ASSERT_TRUE(deletion.starts_with(u"rundll32 "));
    // 9 is the length of "rundll32 ", the program name that SplitParameters is not given.
    EXPECT_EQ(SplitParameters(deletion.substr(9)),
              (std::vector<std::u16string>{u"printui.dll,PrintUIEntry", u"/dl", u"/n", value}));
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
  // The wildcards %, _ and [ are wrapped in brackets, while quotes and backslashes get a backslash
  // in front. A closing bracket stays as it is, so [a] becomes [[]a].
  for (const Case& c : cases) EXPECT_EQ(WqlLiteral(c.text), c.literal);
}

}  // namespace
