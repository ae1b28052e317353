#include "setup/command_line.h"

std::optional<std::u16string> Quoted(std::u16string_view value) {
  if (value.find(u'"') != std::u16string_view::npos) return std::nullopt;
  return u"\"" + std::u16string(value) + u"\"";
}

std::optional<std::u16string> PackageParameters(std::u16string_view infPath) {
  const auto inf = Quoted(infPath);
  if (!inf) return std::nullopt;
  return u" -i -a " + *inf;
}

std::optional<std::u16string> DriverUpdateParameters(std::u16string_view infPath, std::u16string_view hardwareId) {
  const auto inf = Quoted(infPath);
  const auto id = Quoted(hardwareId);
  if (!inf || !id) return std::nullopt;
  return u" update " + *inf + u" " + *id;
}

std::optional<std::u16string> PrinterParameters(std::u16string_view printer, std::u16string_view infPath,
                                                std::u16string_view port, std::u16string_view driver) {
  const auto name = Quoted(printer);
  const auto inf = Quoted(infPath);
  const auto portText = Quoted(port);
  const auto driverText = Quoted(driver);
  if (!name || !inf || !portText || !driverText) return std::nullopt;
  return u" printui.dll,PrintUIEntry /if /b " + *name + u"\t/f " + *inf + u" /r " + *portText + u" /m " + *driverText;
}

std::optional<std::u16string> DeletePrinterCommand(std::u16string_view printer) {
  const auto name = Quoted(printer);
  if (!name) return std::nullopt;
  return u"rundll32 printui.dll,PrintUIEntry /dl /n " + *name;
}

std::u16string TaskkillParameters(std::u16string_view program) { return u" /f /im " + std::u16string(program); }
