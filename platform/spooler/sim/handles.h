// Handles that OpenPrinterW gives out: to a printer, to the print server or
// to a port monitor's transceiver.
#pragma once

#include <optional>
#include <string>

#include "platform/win/types.h"

struct PrinterHandle {
  bool server = false;
  std::u16string printerName;  // empty for the print server and a monitor
  // The port monitor whose transceiver the handle is ("Standard TCP/IP
  // Port"); empty for a printer or the server.
  std::u16string xcvMonitor;
};

// The printer name that opens a monitor's transceiver, and the one monitor
// this machine has.
inline constexpr char16_t kXcvMonitorPrefix[] = u",XcvMonitor ";
inline constexpr char16_t kTcpIpMonitor[] = u"Standard TCP/IP Port";

HANDLE NewPrinterHandle(PrinterHandle target);
// The target of a handle that is open; none (with ERROR_INVALID_HANDLE) else.
std::optional<PrinterHandle> LookUpPrinterHandle(HANDLE handle);
BOOL ReleasePrinterHandle(HANDLE handle);

// The spooler answers only while its service runs: FALSE with
// RPC_S_SERVER_UNAVAILABLE otherwise.
bool SpoolerAnswers();
