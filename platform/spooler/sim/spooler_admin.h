// Operations of the stand-in spooler that a person or an installer would
// carry out through the system's own tools: adding and removing printers.
// Tests and the command-line tools use them to set up a machine.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <string_view>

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

// The print environment of the machine's processor ("Windows x64",
// "Windows NT x86", "Windows IA64") and its driver folder's name.
std::u16string SpoolerEnvironment();
std::u16string SpoolerDriverFolderName(std::u16string_view environment);

// An installed print driver. The spooler keeps each as a registry key
// (SpoolerDriverKeyPath) that grants the Administrators
// group only reading and changing its security; the spooler itself acts as
// the system account.
struct SpoolerDriver {
  std::u16string name;
  std::u16string environment;
  std::u16string driverPath;  // file names in the driver folder's "3"
  std::u16string configFile;
  std::u16string dataFile;
  std::u16string helpFile;
  std::vector<std::u16string> dependentFiles;
};
std::u16string SpoolerDriverKeyPath(std::u16string_view environment, std::u16string_view name);
// Adds or replaces the driver's key.
BOOL SpoolerInstallDriver(const SpoolerDriver& driver);
// The names of the installed drivers of the environment, in key order.
std::vector<std::u16string> SpoolerListDrivers(std::u16string_view environment);

// A port of the local machine: "USB001" of a USB printer, or a Standard
// TCP/IP port named by its host.
struct SpoolerPort {
  std::u16string name;
  std::u16string kind;  // "USB" or "TCP/IP"
  std::u16string host;  // the TCP/IP port's address; empty for USB
};
// An existing name is left as it is (TRUE); FALSE with
// ERROR_INVALID_PARAMETER for an empty name or one holding a line break.
BOOL SpoolerAddPort(const SpoolerPort& port);
std::vector<SpoolerPort> SpoolerListPorts();
