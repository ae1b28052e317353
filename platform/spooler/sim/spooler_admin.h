// Operations of the stand-in spooler that a person or an installer would
// carry out through the system's own tools: adding and removing printers.
// Tests and the command-line tools use them to set up a machine.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/win/types.h"

struct SpoolerPrinter {
  std::u16string name;
  std::u16string driverName;
  std::u16string portName;
  DWORD attributes = 0;
  // The stored defaults: a public DEVMODE followed by its private part, as
  // the bytes the spooler hands out (empty when the printer has none).
  std::vector<BYTE> devMode;
};

// Adds a printer to the local machine; FALSE with ERROR_PRINTER_ALREADY_EXISTS
// when the name is taken, ERROR_INVALID_PRINTER_NAME for an empty name or one
// holding a line break, ERROR_INVALID_PARAMETER for a driver or port name
// holding one.
BOOL SpoolerAddPrinter(const SpoolerPrinter& printer);
// FALSE with ERROR_INVALID_PRINTER_NAME when there is no such printer.
BOOL SpoolerDeletePrinter(const std::u16string& name);
// The local printers in the order they were added.
std::vector<SpoolerPrinter> SpoolerListPrinters();
std::optional<SpoolerPrinter> SpoolerFindPrinter(const std::u16string& name);
