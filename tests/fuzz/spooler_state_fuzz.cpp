// The spooler's state files (printers, forms, job queues), which a person may
// edit: the input is written as each of them, the spooler's calls read them,
// and a state that was read is written back and read again unchanged.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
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

bool SamePrinters(const std::vector<SpoolerPrinter>& a, const std::vector<SpoolerPrinter>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const SpoolerPrinter& x, const SpoolerPrinter& y) {
    return x.name == y.name && x.driverName == y.driverName && x.portName == y.portName &&
           x.attributes == y.attributes && x.devMode == y.devMode;
  });
}

bool SameForms(const std::vector<StoredForm>& a, const std::vector<StoredForm>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const StoredForm& x, const StoredForm& y) {
    const RECTL& p = x.imageableArea;
    const RECTL& q = y.imageableArea;
    return x.name == y.name && x.size.cx == y.size.cx && x.size.cy == y.size.cy && p.left == q.left &&
           p.top == q.top && p.right == q.right && p.bottom == q.bottom;
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  UseFuzzMachine();
  for (const char16_t* file : kStateFiles) WriteInputFile(*MapWindowsPath(std::u16string_view(file)), data, size);
  const SpoolerState state = LoadSpoolerState();
  for (size_t i = 0; i < state.printers.size() && i < kMaxPrinters; ++i) QueryPrinter(state.printers[i].name);
  DWORD count = 0;
  TwoCalls([&](LPBYTE b, DWORD n, LPDWORD needed) { return EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, b, n, needed, &count); });

  if (!UpdateSpoolerState([](SpoolerState&) { return TRUE; })) abort();
  const SpoolerState reread = LoadSpoolerState();
  if (!SamePrinters(state.printers, reread.printers) || !SameForms(state.userForms, reread.userForms)) abort();
  return 0;
}
