// The command lines the installer starts, built piece by piece as the
// command table gives them. Every value goes in through one quoting rule,
// the one the started program's command-line parser reads back: the value
// enclosed in double quotes, a double quote inside it escaped with a
// backslash and the backslashes before a double quote (or before the
// closing quote) doubled. So a name, port or path stays one argument, as
// it was, whatever it holds.
#pragma once

#include <string>
#include <string_view>

// The value as one quoted argument.
std::u16string Quoted(std::u16string_view value);

// " -i -a \"INF\""
std::u16string PackageParameters(std::u16string_view infPath);
// " update \"INF\" \"ID\""
std::u16string DriverUpdateParameters(std::u16string_view infPath, std::u16string_view hardwareId);
// " printui.dll,PrintUIEntry /if /b \"NAME\"\t/f \"INF\" /r \"PORT\" /m \"DRIVER\""
std::u16string PrinterParameters(std::u16string_view printer, std::u16string_view infPath, std::u16string_view port,
                                 std::u16string_view driver);
// "rundll32 printui.dll,PrintUIEntry /dl /n \"NAME\""
std::u16string DeletePrinterCommand(std::u16string_view printer);
// " /f /im NAME": the program name of the profile, not quoted.
std::u16string TaskkillParameters(std::u16string_view program);
