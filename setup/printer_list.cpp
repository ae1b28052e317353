/*
 * Reads the printers from the spooler and copies the name, driver and port of each into plain
 * strings.
 */
#include "setup/printer_list.h"

#include "platform/holders/spooler_buffer.h"
#include "platform/spooler/winspool.h"

namespace {

std::u16string Text(LPCWSTR text) { return text ? std::u16string(text) : std::u16string(); }

}  // namespace

DWORD ListPrinters(DWORD flags, std::vector<InstalledPrinter>& printers) {
  printers.clear();
  DWORD count = 0;
  std::vector<BYTE> buffer;
  if (!QuerySpoolerBuffer(buffer, [&](LPBYTE entries, DWORD size, LPDWORD needed) {
        return EnumPrintersW(flags, nullptr, 2, entries, size, needed, &count);
      })) {
    return GetLastError();
  }
  // The strings of an entry point into buffer, so they are copied before it goes; Text turns a
  // null pointer into an empty string.
  const auto* entries = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
  for (DWORD i = 0; i < count; ++i) {
    printers.push_back({Text(entries[i].pPrinterName), Text(entries[i].pDriverName), Text(entries[i].pPortName)});
  }
  return 0;
}
