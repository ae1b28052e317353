// Handles that OpenPrinterW gives out: to a printer or to the print server.
#pragma once

#include <optional>
#include <string>

#include "platform/win/types.h"

struct PrinterHandle {
  bool server = false;
  std::u16string printerName;  // empty for the print server
};

HANDLE NewPrinterHandle(PrinterHandle target);
// The target of a handle that is open; none (with ERROR_INVALID_HANDLE) else.
std::optional<PrinterHandle> LookUpPrinterHandle(HANDLE handle);
BOOL ReleasePrinterHandle(HANDLE handle);

// The spooler answers only while its service runs: FALSE with
// RPC_S_SERVER_UNAVAILABLE otherwise.
bool SpoolerAnswers();
