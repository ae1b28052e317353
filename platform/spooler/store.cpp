#include "platform/spooler/sim/store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <sstream>

#include "platform/win/errors.h"
#include "platform/win/files.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/sim/machine.h"
#include "platform/win/sim/text_lines.h"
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

// One record per "[Kind]" line, "Key=Value" lines below it.
using Record = std::vector<std::pair<std::string, std::string>>;

std::vector<Record> ReadRecords(const fs::path& file, std::string_view kind) {
  std::vector<Record> records;
  const std::string text = ReadHostFile(file).value_or(std::string());
  bool inKind = false;
  for (std::string_view line : TextLines(text)) {
    if (!line.empty() && line.front() == '[') {
      inKind = line == "[" + std::string(kind) + "]";
      if (inKind) records.emplace_back();
      continue;
    }
    const std::optional<KeyValue> entry = SplitKeyValue(line);
    if (inKind && entry) records.back().emplace_back(entry->key, entry->value);
  }
  return records;
}

std::string Field(const Record& record, std::string_view key) {
  for (const auto& [k, v] : record) {
    if (k == key) return v;
  }
  return {};
}

SpoolerPrinter PrinterFrom(const Record& record) {
  SpoolerPrinter printer;
  printer.name = Utf8ToUtf16(Field(record, "Name"));
  printer.driverName = Utf8ToUtf16(Field(record, "Driver"));
  printer.portName = Utf8ToUtf16(Field(record, "Port"));
  printer.attributes = FlagsValue(Field(record, "Attributes"));
  printer.devMode = Unhex(Field(record, "DevMode"));
  return printer;
}

StoredForm FormFrom(const Record& record) {
  StoredForm form;
  form.name = Utf8ToUtf16(Field(record, "Name"));
  auto size = Numbers(Field(record, "Size"), 2);
  form.size = {size[0], size[1]};
  auto area = Numbers(Field(record, "ImageableArea"), 4);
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

std::string FormsText(const std::vector<StoredForm>& forms) {
  std::ostringstream out;
  for (const auto& f : forms) {
    const RECTL& a = f.imageableArea;
    out << "[Form]\nName=" << Utf16ToUtf8(f.name) << "\nSize=" << f.size.cx << ' ' << f.size.cy
        << "\nImageableArea=" << a.left << ' ' << a.top << ' ' << a.right << ' ' << a.bottom << "\n\n";
  }
  return out.str();
}

// Serialises changes between the processes that share the machine.
class StateLock {
 public:
  explicit StateLock(const fs::path& folder)
      : fd_(::open((folder / "spooler.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~StateLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  StateLock(const StateLock&) = delete;
  StateLock& operator=(const StateLock&) = delete;
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_;
};

SpoolerState LoadFrom(const fs::path& folder) {
  SpoolerState state;
  for (const auto& r : ReadRecords(folder / "printers.txt", "Printer")) state.printers.push_back(PrinterFrom(r));
  for (const auto& r : ReadRecords(folder / "forms.txt", "Form")) state.userForms.push_back(FormFrom(r));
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
  StateLock lock(*folder);
  if (!lock.Held()) return FailWith(ERROR_ACCESS_DENIED);
  SpoolerState state = LoadFrom(*folder);
  if (!change(state)) return FALSE;
  if (!WriteFileAtomically(*folder / "printers.txt", PrintersText(state.printers)) ||
      !WriteFileAtomically(*folder / "forms.txt", FormsText(state.userForms))) {
    SetLastError(ERROR_WRITE_FAULT);
    return FALSE;
  }
  return TRUE;
}

bool FitsOneLine(std::u16string_view text) { return text.find_first_of(u"\r\n") == std::u16string_view::npos; }

const SpoolerPrinter* FindPrinterIn(const SpoolerState& state, std::u16string_view name) {
  for (const auto& p : state.printers) {
    if (EqualsNoCase(p.name, name)) return &p;
  }
  return nullptr;
}
