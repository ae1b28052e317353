// The command lines the installer starts, built piece by piece as the
// command table gives them. Every value goes in through one quoting rule: it
// is enclosed in double quotes, and a value that itself holds a double quote
// (a name, port or path that would end the quotes and add options of its
// own) makes no command at all.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// "\"" + value + "\"", or nothing for a value holding '"'.
std::optional<std::u16string> Quoted(std::u16string_view value);

// " -i -a \"INF\""
std::optional<std::u16string> PackageParameters(std::u16string_view infPath);
// " update \"INF\" \"ID\""
std::optional<std::u16string> DriverUpdateParameters(std::u16string_view infPath, std::u16string_view hardwareId);
// " printui.dll,PrintUIEntry /if /b \"NAME\"\t/f \"INF\" /r \"PORT\" /m \"DRIVER\""
std::optional<std::u16string> PrinterParameters(std::u16string_view printer, std::u16string_view infPath,
                                                std::u16string_view port, std::u16string_view driver);
// "rundll32 printui.dll,PrintUIEntry /dl /n \"NAME\""
std::optional<std::u16string> DeletePrinterCommand(std::u16string_view printer);
// " /f /im NAME": the program name of the profile, not quoted.
std::u16string TaskkillParameters(std::u16string_view program);
