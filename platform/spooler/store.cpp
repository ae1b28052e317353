#include "platform/spooler/sim/store.h"

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <sstream>

#include "platform/win/errors.h"
#include "platform/win/files.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/sim/machine.h"
#include "platform/win/sim/text_lines.h"
#include "platform/win/sim/state_lock.h"
#include "platform/win/strings.h"

namespace {

namespace fs = std::filesystem;

constexpr char16_t kStateFolder[] = u"C:\\Windows\\System32\\spool\\state";

std::optional<fs::path> StateFolder() { return MapOrCreateWindowsFolder(kStateFolder); }

std::string Hex(const std::vector<BYTE>& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (BYTE b : bytes) {
    text.push_back(kDigits[b >> 4]);
    text.push_back(kDigits[b & 0xF]);
  }
  return text;
}

std::vector<BYTE> Unhex(std::string_view text) {
  std::vector<BYTE> bytes;
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    BYTE b = 0;
    auto [end, error] = std::from_chars(text.data() + i, text.data() + i + 2, b, 16);
    if (error != std::errc() || end != text.data() + i + 2) return {};
    bytes.push_back(b);
  }
  return bytes;
}

// A 32-bit flag word, written unsigned; a person may also write it signed
// ("-1"). Anything else reads as 0.
DWORD FlagsValue(std::string_view text) {
  long long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || value < INT32_MIN || value > UINT32_MAX) return 0;
  return static_cast<DWORD>(value);
}

// Whitespace-separated signed numbers; missing ones read as 0.
std::vector<LONG> Numbers(std::string_view text, size_t count) {
  std::vector<LONG> values(count, 0);
  std::istringstream in{std::string(text)};
  for (LONG& v : values) {
    if (!(in >> v)) break;
  }
  return values;
}

SpoolerPrinter PrinterFrom(const TextRecord& record) {
  SpoolerPrinter printer;
  printer.name = Utf8ToUtf16(RecordField(record, "Name"));
  printer.driverName = Utf8ToUtf16(RecordField(record, "Driver"));
  printer.portName = Utf8ToUtf16(RecordField(record, "Port"));
  printer.attributes = FlagsValue(RecordField(record, "Attributes"));
  printer.devMode = Unhex(RecordField(record, "DevMode"));
  return printer;
}

StoredForm FormFrom(const TextRecord& record) {
  StoredForm form;
  form.name = Utf8ToUtf16(RecordField(record, "Name"));
  auto size = Numbers(RecordField(record, "Size"), 2);
  form.size = {size[0], size[1]};
  auto area = Numbers(RecordField(record, "ImageableArea"), 4);
  form.imageableArea = {area[0], area[1], area[2], area[3]};
  return form;
}

std::string PrintersText(const std::vector<SpoolerPrinter>& printers) {
  std::ostringstream out;
  for (const auto& p : printers) {
    out << "[Printer]\nName=" << Utf16ToUtf8(p.name) << "\nDriver=" << Utf16ToUtf8(p.driverName)
        << "\nPort=" << Utf16ToUtf8(p.portName) << "\nAttributes=" << p.attributes << "\nDevMode=" << Hex(p.devMode)
        << "\n\n";
  }
  return out.str();
}

SpoolerPort PortFrom(const TextRecord& record) {
  return {Utf8ToUtf16(RecordField(record, "Name")), Utf8ToUtf16(RecordField(record, "Kind")),
          Utf8ToUtf16(RecordField(record, "Host"))};
}

std::string PortsText(const std::vector<SpoolerPort>& ports) {
  std::ostringstream out;
  for (const auto& p : ports) {
    out << "[Port]\nName=" << Utf16ToUtf8(p.name) << "\nKind=" << Utf16ToUtf8(p.kind) << "\nHost=" << Utf16ToUtf8(p.host)
        << "\n\n";
  }
  return out.str();
}

std::string FormsText(const std::vector<StoredForm>& forms) {
  std::ostringstream out;
  for (const auto& f : forms) {
    const RECTL& a = f.imageableArea;
    out << "[Form]\nName=" << Utf16ToUtf8(f.name) << "\nSize=" << f.size.cx << ' ' << f.size.cy
        << "\nImageableArea=" << a.left << ' ' << a.top << ' ' << a.right << ' ' << a.bottom << "\n\n";
  }
  return out.str();
}

SpoolerState LoadFrom(const fs::path& folder) {
  SpoolerState state;
  for (const auto& r : TextRecords(ReadHostFile(folder / "printers.txt").value_or(std::string()), "Printer")) state.printers.push_back(PrinterFrom(r));
  for (const auto& r : TextRecords(ReadHostFile(folder / "forms.txt").value_or(std::string()), "Form")) state.userForms.push_back(FormFrom(r));
  for (const auto& r : TextRecords(ReadHostFile(folder / "ports.txt").value_or(std::string()), "Port")) state.ports.push_back(PortFrom(r));
  return state;
}

}  // namespace

SpoolerState LoadSpoolerState() {
  auto folder = StateFolder();
  return folder ? LoadFrom(*folder) : SpoolerState{};
}

BOOL UpdateSpoolerState(const std::function<BOOL(SpoolerState&)>& change) {
  auto folder = StateFolder();
  if (!folder) return FailWith(ERROR_PATH_NOT_FOUND);
  StateLock lock(*folder, "spooler");
  if (!lock.Held()) return FailWith(ERROR_ACCESS_DENIED);
  SpoolerState state = LoadFrom(*folder);
  if (!change(state)) return FALSE;
  if (!WriteFileAtomically(*folder / "printers.txt", PrintersText(state.printers)) ||
      !WriteFileAtomically(*folder / "forms.txt", FormsText(state.userForms)) ||
      !WriteFileAtomically(*folder / "ports.txt", PortsText(state.ports))) {
    SetLastError(ERROR_WRITE_FAULT);
    return FALSE;
  }
  return TRUE;
}

const SpoolerPrinter* FindPrinterIn(const SpoolerState& state, std::u16string_view name) {
  for (const auto& p : state.printers) {
    if (EqualsNoCase(p.name, name)) return &p;
  }
  return nullptr;
}
