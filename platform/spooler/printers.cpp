// Printers of the local machine: the handles, the level-2 answers and the
// stand-in's operations to add and remove them.
#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

#include "platform/spooler/sim/handles.h"
#include "platform/spooler/jobs.h"
#include "platform/spooler/sim/info_buffer.h"
#include "platform/spooler/sim/job_queue.h"
#include "platform/spooler/sim/spooler_admin.h"
#include "platform/spooler/sim/store.h"
#include "platform/spooler/winspool.h"
#include "platform/win/errors.h"
#include "platform/win/strings.h"

namespace {

// An empty name could not be opened later, since OpenPrinterW takes it to mean the print server.
bool ValidPrinterName(std::u16string_view name) { return !name.empty() && FitsOneLine(name); }

// Puts the strings and the DEVMODE into the packer and returns the record, which PackPrinters then
// stores at its index. In the measuring pass the pointers are null and the record is dropped.
PRINTER_INFO_2W Level2Of(const SpoolerPrinter& printer, InfoPacker& packer) {
  PRINTER_INFO_2W info{};
  info.pPrinterName = packer.PutString(printer.name);
  info.pShareName = packer.PutString(u"");
  info.pPortName = packer.PutString(printer.portName);
  info.pDriverName = packer.PutString(printer.driverName);
  info.pComment = packer.PutString(u"");
  info.pLocation = packer.PutString(u"");
  info.pDevMode = reinterpret_cast<LPDEVMODEW>(packer.PutBytes(printer.devMode.data(), printer.devMode.size()));
  info.pSepFile = packer.PutString(u"");
  info.pPrintProcessor = packer.PutString(u"winprint");
  info.pDatatype = packer.PutString(u"RAW");
  info.pParameters = packer.PutString(u"");
  info.Attributes = printer.attributes;
  info.Priority = 1;
  info.DefaultPriority = 1;
  // Takes the queue's lock and reads the queue file for each printer in each pass. A count that
  // changes between the passes does no harm to the layout, because it does not affect the size.
  info.cJobs = static_cast<DWORD>(SpoolerListJobs(printer.name).size());
  return info;
}

BOOL PackPrinters(const std::vector<SpoolerPrinter>& printers, LPBYTE buffer, DWORD cbBuf, LPDWORD pcbNeeded) {
  return PackInfo(buffer, cbBuf, pcbNeeded, printers.size(), sizeof(PRINTER_INFO_2W), [&](InfoPacker& packer) {
    for (size_t i = 0; i < printers.size(); ++i) packer.PutRecord(i, Level2Of(printers[i], packer));
  });
}

// A DEVMODE's bytes by its own sizes; nothing for a DEVMODE too short to
// carry them.
std::optional<std::vector<BYTE>> DevModeBytes(const DEVMODEW* devMode) {
  constexpr size_t kSizesEnd = offsetof(DEVMODEW, dmDriverExtra) + sizeof(WORD);
  // No DEVMODE is a valid, empty value: SetPrinterW uses it to clear the stored defaults.
  if (devMode == nullptr) return std::vector<BYTE>();
  if (devMode->dmSize < kSizesEnd) return std::nullopt;
  const auto* bytes = reinterpret_cast<const BYTE*>(devMode);
  // The private part follows the public one directly, so dmSize 220 with dmDriverExtra 100 copies
  // 320 bytes. The caller's memory must really hold that many.
  return std::vector<BYTE>(bytes, bytes + devMode->dmSize + devMode->dmDriverExtra);
}

// Only this machine's printers exist; a server name other than none or
// empty names no printer of ours.
bool AsksForLocalPrinters(DWORD flags, std::u16string_view name) {
  // Either flag is enough. When this is false, EnumPrintersW still succeeds, with an empty list.
  return (flags & (PRINTER_ENUM_LOCAL | PRINTER_ENUM_NAME)) != 0 && name.empty();
}

}  // namespace

// Chooses the handle's target from the name: an empty name gives the print server, the monitor
// prefix gives a transceiver, and the rest must match an existing printer. The output handle is
// cleared first, so it stays null on the later failures.
BOOL OpenPrinterW(LPWSTR pPrinterName, LPHANDLE phPrinter, LPPRINTER_DEFAULTSW /*pDefault*/) {
  if (phPrinter == nullptr) return FailWith(ERROR_INVALID_PARAMETER);
  *phPrinter = nullptr;
  if (!SpoolerAnswers()) return FALSE;
  std::u16string_view name = WideView(pPrinterName);
  if (name.empty()) {
    *phPrinter = NewPrinterHandle({true, {}, {}});
    return TRUE;
  }
  if (name.starts_with(kXcvMonitorPrefix)) {
    // std::size counts the terminating zero, hence the - 1: the prefix has 12 characters and its
    // array 13.
    const std::u16string monitor(name.substr(std::size(kXcvMonitorPrefix) - 1));
    if (!EqualsNoCase(monitor, kTcpIpMonitor)) return FailWith(ERROR_INVALID_PRINTER_NAME);
    *phPrinter = NewPrinterHandle({false, {}, kTcpIpMonitor});
    return TRUE;
  }
  // The handle keeps the name as stored, not as the caller typed it, and none of the printer's
  // other data. Later calls look the printer up again and so see its current settings.
  auto printer = SpoolerFindPrinter(std::u16string(name));
  if (!printer) return FailWith(ERROR_INVALID_PRINTER_NAME);
  *phPrinter = NewPrinterHandle({false, printer->name, {}});
  return TRUE;
}

BOOL OpenPrinterA(LPSTR pPrinterName, LPHANDLE phPrinter, LPPRINTER_DEFAULTSA /*pDefault*/) {
  std::u16string name = Utf8ToUtf16(NarrowView(pPrinterName));
  // Null is passed on as null instead of as a pointer to the empty converted string. The converted
  // name only has to live until the call returns, as the handle holds its own copy.
  return OpenPrinterW(pPrinterName != nullptr ? name.data() : nullptr, phPrinter, nullptr);
}

BOOL ClosePrinter(HANDLE hPrinter) { return ReleasePrinterHandle(hPrinter); }

BOOL EnumPrintersW(DWORD Flags, LPWSTR Name, DWORD Level, LPBYTE pPrinterEnum, DWORD cbBuf, LPDWORD pcbNeeded,
                   LPDWORD pcReturned) {
  if (pcbNeeded == nullptr || pcReturned == nullptr) return FailWith(ERROR_INVALID_PARAMETER);
  *pcReturned = 0;
  if (Level != 2) return FailWith(ERROR_INVALID_LEVEL);
  if (!SpoolerAnswers()) return FALSE;
  std::vector<SpoolerPrinter> printers;
  if (AsksForLocalPrinters(Flags, WideView(Name))) printers = SpoolerListPrinters();
  // On a buffer that is too small the needed size is already set, while the returned count stays
  // 0.
  if (!PackPrinters(printers, pPrinterEnum, cbBuf, pcbNeeded)) return FALSE;
  *pcReturned = static_cast<DWORD>(printers.size());
  return TRUE;
}

BOOL GetPrinterW(HANDLE hPrinter, DWORD Level, LPBYTE pPrinter, DWORD cbBuf, LPDWORD pcbNeeded) {
  auto target = LookUpPrinterHandle(hPrinter);
  if (!target) return FALSE;
  if (pcbNeeded == nullptr) return FailWith(ERROR_INVALID_PARAMETER);
  // A transceiver handle gets past this check, since only the server is refused here; its empty
  // printerName then goes to the lookup below.
  if ((Level != 2 && Level != 5 && Level != 9) || target->server) return FailWith(ERROR_INVALID_LEVEL);
  auto printer = SpoolerFindPrinter(target->printerName);
  if (!printer) return FailWith(ERROR_INVALID_PRINTER_NAME);
  // The printer was read once above, so the measuring and the writing pass work from the same data
  // and agree on the size.
  if (Level == 2) return PackPrinters({*printer}, pPrinter, cbBuf, pcbNeeded);
  if (Level == 5) {
    return PackInfo(pPrinter, cbBuf, pcbNeeded, 1, sizeof(PRINTER_INFO_5W), [&](InfoPacker& packer) {
      PRINTER_INFO_5W info{};
      info.pPrinterName = packer.PutString(printer->name);
      info.pPortName = packer.PutString(printer->portName);
      info.Attributes = printer->attributes;
      packer.PutRecord(0, info);
    });
  }
  return PackInfo(pPrinter, cbBuf, pcbNeeded, 1, sizeof(PRINTER_INFO_9W), [&](InfoPacker& packer) {
    PRINTER_INFO_9W info{};
    // Without stored defaults PutBytes gives null, and the answer is the bare record.
    info.pDevMode = reinterpret_cast<LPDEVMODEW>(packer.PutBytes(printer->devMode.data(), printer->devMode.size()));
    packer.PutRecord(0, info);
  });
}

BOOL SetPrinterW(HANDLE hPrinter, DWORD Level, LPBYTE pPrinter, DWORD /*Command*/) {
  auto target = LookUpPrinterHandle(hPrinter);
  if (!target) return FALSE;
  if (Level != 9 || target->server) return FailWith(ERROR_INVALID_LEVEL);
  if (pPrinter == nullptr) return FailWith(ERROR_INVALID_PARAMETER);
  // Checked and copied before the update begins, so a malformed DEVMODE leaves the stored state
  // alone.
  std::optional<std::vector<BYTE>> devMode = DevModeBytes(reinterpret_cast<PPRINTER_INFO_9W>(pPrinter)->pDevMode);
  if (!devMode) return FailWith(ERROR_INVALID_PARAMETER);
  return UpdateSpoolerState([&](SpoolerState& state) {
    // Searched by name inside the update, because the handle does not keep the printer alive: it
    // may have been deleted since it was opened.
    auto found = std::find_if(state.printers.begin(), state.printers.end(),
                              [&](const SpoolerPrinter& p) { return EqualsNoCase(p.name, target->printerName); });
    if (found == state.printers.end()) return FailWith(ERROR_INVALID_PRINTER_NAME);
    // Moves the bytes out of the captured variable, so a second run of this callback would store
    // an empty DEVMODE.
    found->devMode = std::move(*devMode);
    return TRUE;
  });
}

BOOL SpoolerAddPrinter(const SpoolerPrinter& printer) {
  if (!ValidPrinterName(printer.name)) return FailWith(ERROR_INVALID_PRINTER_NAME);
  if (!FitsOneLine(printer.driverName) || !FitsOneLine(printer.portName)) return FailWith(ERROR_INVALID_PARAMETER);
  return UpdateSpoolerState([&](SpoolerState& state) {
    // The name is tested against the same state that the printer is appended to, so the check and
    // the addition cannot disagree. Appending keeps the list in the order of adding.
    if (FindPrinterIn(state, printer.name) != nullptr) return FailWith(ERROR_PRINTER_ALREADY_EXISTS);
    state.printers.push_back(printer);
    return TRUE;
  });
}

BOOL SpoolerDeletePrinter(const std::u16string& name) {
  // Touches neither open handles nor queued jobs. A handle to the deleted printer still closes
  // normally, but GetPrinterW and SetPrinterW on it fail when they look for the name.
  return UpdateSpoolerState([&](SpoolerState& state) {
    auto found = std::find_if(state.printers.begin(), state.printers.end(),
                              [&](const SpoolerPrinter& p) { return EqualsNoCase(p.name, name); });
    if (found == state.printers.end()) return FailWith(ERROR_INVALID_PRINTER_NAME);
    state.printers.erase(found);
    return TRUE;
  });
}

std::vector<SpoolerPrinter> SpoolerListPrinters() {
  // The result is a snapshot: later additions and removals do not show in it.
  const SpoolerState state = LoadSpoolerState();
  return {state.printers.begin(), state.printers.end()};
}

std::optional<SpoolerPrinter> SpoolerFindPrinter(const std::u16string& name) {
  SpoolerState state = LoadSpoolerState();
  // Points into the local state, so the printer is copied out before that state goes away.
  const SpoolerPrinter* printer = FindPrinterIn(state, name);
  if (printer == nullptr) return std::nullopt;
  return *printer;
}
