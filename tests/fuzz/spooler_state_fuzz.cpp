// The spooler's state files (printers, forms, ports, job queues), which a
// person may edit. The input is read as each of them; what reads is written
// back unchanged byte for byte, a change leaves every other record's lines as
// they were and reads back as made, and the spooler's calls read the files.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/spooler/jobs.h"
#include "platform/spooler/sim/store.h"
#include "platform/spooler/winspool.h"
#include "platform/win/errors.h"
#include "platform/win/sim/machine.h"
#include "tests/fuzz/machine_input.h"

namespace {

constexpr const char16_t* kStateFiles[] = {
    u"C:\\Windows\\System32\\spool\\state\\printers.txt",
    u"C:\\Windows\\System32\\spool\\state\\forms.txt",
    u"C:\\Windows\\System32\\spool\\state\\ports.txt",
    u"C:\\Windows\\System32\\spool\\state\\jobs.txt",
};
// Keeps one input's work bounded.
constexpr size_t kMaxPrinters = 8;

// The spooler's two-call protocol: ask for the size, then fill a buffer of it.
void TwoCalls(const std::function<BOOL(LPBYTE, DWORD, LPDWORD)>& call) {
  DWORD needed = 0;
  if (call(nullptr, 0, &needed) || GetLastError() != ERROR_INSUFFICIENT_BUFFER) return;
  std::vector<BYTE> buffer(needed);
  if (!call(buffer.data(), needed, &needed)) abort();
}

void QueryPrinter(const std::u16string& name) {
  std::u16string writable = name;
  HANDLE printer = nullptr;
  if (!OpenPrinterW(writable.data(), &printer, nullptr)) return;
  DWORD count = 0;
  TwoCalls([&](LPBYTE b, DWORD n, LPDWORD needed) { return GetPrinterW(printer, 2, b, n, needed); });
  TwoCalls([&](LPBYTE b, DWORD n, LPDWORD needed) { return EnumFormsW(printer, 1, b, n, needed, &count); });
  TwoCalls([&](LPBYTE b, DWORD n, LPDWORD needed) { return EnumJobsW(printer, 0, 100, 2, b, n, needed, &count); });
  ClosePrinter(printer);
}

bool SamePrinters(const std::vector<Stored<SpoolerPrinter>>& a, const std::vector<Stored<SpoolerPrinter>>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const SpoolerPrinter& x, const SpoolerPrinter& y) {
    return x.name == y.name && x.driverName == y.driverName && x.portName == y.portName &&
           x.attributes == y.attributes && x.devMode == y.devMode;
  });
}

bool SameForms(const std::vector<Stored<StoredForm>>& a, const std::vector<Stored<StoredForm>>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const StoredForm& x, const StoredForm& y) {
    const RECTL& p = x.imageableArea;
    const RECTL& q = y.imageableArea;
    return x.name == y.name && x.size.cx == y.size.cx && x.size.cy == y.size.cy && p.left == q.left &&
           p.top == q.top && p.right == q.right && p.bottom == q.bottom;
  });
}

// The kept-fields rule on the input as all three files.
void CheckRewrites(const std::string& text) {
  const SpoolerFiles files{text, text, text};
  const SpoolerRead read = ReadSpoolerState(files);
  if (read.unreadable) return;
  const SpoolerFiles same = SpoolerFilesAfter(files, read.state, read.state);
  if (same.printers != text || same.forms != text || same.ports != text) abort();

  // A new printer and a changed one; the first form gone.
  SpoolerState changed = read.state;
  changed.printers.push_back(SpoolerPrinter{u"Fuzz", u"D", u"USB009", 4, {1, 2}});
  if (!changed.printers.empty()) changed.printers.front().devMode = {0xAB};
  if (!changed.userForms.empty()) changed.userForms.erase(changed.userForms.begin());
  const SpoolerFiles after = SpoolerFilesAfter(files, read.state, changed);
  const SpoolerRead reread = ReadSpoolerState(after);
  if (reread.unreadable || !SamePrinters(reread.state.printers, changed.printers) ||
      !SameForms(reread.state.userForms, changed.userForms) || reread.state.ports.size() != changed.ports.size()) {
    abort();
  }
  // Ports were not changed: their file is as it was.
  if (after.ports != text) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  UseFuzzMachine();
  const std::string text(reinterpret_cast<const char*>(data), size);
  CheckRewrites(text);
  // The spooler's own calls on the machine, when the files read.
  if (ReadSpoolerState({text, text, text}).unreadable) return 0;
  for (const char16_t* file : kStateFiles) WriteInputFile(*MapWindowsPath(std::u16string_view(file)), data, size);
  const SpoolerState state = LoadSpoolerState();
  for (size_t i = 0; i < state.printers.size() && i < kMaxPrinters; ++i) QueryPrinter(state.printers[i].name);
  DWORD count = 0;
  TwoCalls([&](LPBYTE b, DWORD n, LPDWORD needed) { return EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, b, n, needed, &count); });
  return 0;
}
