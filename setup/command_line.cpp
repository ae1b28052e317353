/*
 * Joins fixed switches and caller's values into command lines, with values passed through Quoted
 * except for the program name given to taskkill. The parameter texts begin with a space because
 * the program is named elsewhere; DeletePrinterCommand includes its program.
 */
#include "setup/command_line.h"

std::u16string Quoted(std::u16string_view value) {
  std::u16string quoted = u"\"";
  size_t backslashes = 0;
  for (char16_t c : value) {
    if (c == u'\\') {
      // Held back, since the next character decides how many are written. In a\"b the one
      // backslash becomes three before the quote; in a\b it stays one.
      ++backslashes;
      continue;
    }
    // Backslashes count only before a double quote: there each is doubled
    // and one more escapes the quote itself.
    quoted.append(c == u'"' ? 2 * backslashes + 1 : backslashes, u'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(2 * backslashes, u'\\');
  return quoted + u"\"";
}

std::u16string PackageParameters(std::u16string_view infPath) { return u" -i -a " + Quoted(infPath); }

std::u16string DriverUpdateParameters(std::u16string_view infPath, std::u16string_view hardwareId) {
  return u" update " + Quoted(infPath) + u" " + Quoted(hardwareId);
}

std::u16string PrinterParameters(std::u16string_view printer, std::u16string_view infPath, std::u16string_view port,
                                 std::u16string_view driver) {
  return u" printui.dll,PrintUIEntry /if /b " + Quoted(printer) + u"\t/f " + Quoted(infPath) + u" /r " +
         Quoted(port) + u" /m " + Quoted(driver);
}

std::u16string DeletePrinterCommand(std::u16string_view printer) {
  return u"rundll32 printui.dll,PrintUIEntry /dl /n " + Quoted(printer);
}

std::u16string TaskkillParameters(std::u16string_view program) { return u" /f /im " + std::u16string(program); }
