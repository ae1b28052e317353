/*
 * Turns the spooler's three text files into a SpoolerState and back. ReadSpoolerState and
 * SpoolerFilesAfter work on texts alone; LoadSpoolerState and UpdateSpoolerState add the folder
 * and the file access, and an update also the lock. Each kind of entity has a pair of functions,
 * one from record to entity and one from entity to fields, and the two must use the same keys in
 * the same number order. An update keeps the texts, the state as read and the changed state side
 * by side, since the new texts come from comparing the two states.
 */
#include "platform/spooler/sim/store.h"

#include <charconv>
#include <cstdint>
#include <filesystem>

#include "platform/win/errors.h"
#include "platform/win/files.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/sim/machine.h"
#include "platform/win/sim/record_file.h"
#include "platform/win/sim/text_lines.h"
#include "platform/win/sim/state_lock.h"
#include "platform/win/sim/store_refusal.h"
#include "platform/win/strings.h"

namespace {

namespace fs = std::filesystem;

constexpr char16_t kStateFolder[] = u"C:\\Windows\\System32\\spool\\state";

// Without a folder, LoadSpoolerState answers an empty state, while UpdateSpoolerState fails with
// ERROR_PATH_NOT_FOUND.
std::optional<fs::path> StateFolder() { return MapOrCreateWindowsFolder(kStateFolder); }

// A 32-bit flag word, written unsigned; a person may also write it signed
// ("-1").
std::optional<DWORD> FlagsValue(std::string_view text) {
  // Read as long long so that both spellings fit before the range is checked: "-1" and
  // "4294967295" both become 0xFFFFFFFF, while "4294967296" is refused rather than wrapped to 0.
  const std::optional<long long> value = WholeNumber<long long>(text);
  if (!value || *value < INT32_MIN || *value > UINT32_MAX) return std::nullopt;
  return static_cast<DWORD>(*value);
}

// Exactly count signed numbers, each set off by blanks; no value at all
// reads as zeros.
std::optional<std::vector<LONG>> Numbers(std::string_view text, size_t count) {
  // This covers a text without any characters. One of blanks alone goes through the loop, yields
  // no values and fails the count check.
  if (text.empty()) return std::vector<LONG>(count, 0);
  std::vector<LONG> values;
  while (true) {
    // from_chars does not skip leading blanks, so they are removed before each number.
    const size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) break;
    text.remove_prefix(start);
    LONG value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number must stop at the end of the text or at a blank, so "12x" and "1,2" are refused, as
    // is a value too large for LONG. The end is tested before *end is looked at, because a
    // string_view has no character there.
    if (error != std::errc() || (end != text.data() + text.size() && *end != ' ' && *end != '\t')) return std::nullopt;
    values.push_back(value);
    text.remove_prefix(static_cast<size_t>(end - text.data()));
  }
  // "10 20 30" read with count 2 gives three values and is refused, not cut to the first two.
  if (values.size() != count) return std::nullopt;
  return values;
}

// The names of a record's keys, each with its bytes as the file has them;
// nothing, with the key in unreadable, for the first that holds a NUL.
template <size_t N>
bool ReadNames(const TextRecord& record, const std::pair<const char*, std::u16string*> (&names)[N],
               std::string& unreadable) {
  // The names are filled in order, so a failure at the second leaves the first already set. The
  // callers then drop the whole entity.
  for (const auto& [key, name] : names) {
    const std::optional<std::u16string> stored = StoredName(RecordField(record, key));
    if (!stored) {
      unreadable = key;
      return false;
    }
    *name = *stored;
  }
  return true;
}

std::string NameText(std::u16string_view name) { return Utf16ToUtf8KeepingBytes(name); }

// Each reader answers the entity of a record, or the key whose value does not
// read. A field that is not there, or empty, reads as nothing: no text, no
// bytes, zeros.
std::optional<SpoolerPrinter> PrinterFrom(const TextRecord& record, std::string& unreadable) {
  SpoolerPrinter printer;
  // The pointers lead into the local printer, so ReadNames fills it in place.
  const std::pair<const char*, std::u16string*> names[] = {
      {"Name", &printer.name}, {"Driver", &printer.driverName}, {"Port", &printer.portName}};
  if (!ReadNames(record, names, unreadable)) return std::nullopt;
  const std::string attributes = RecordField(record, "Attributes");
  // An empty value is zero, but a value that FlagsValue refuses leaves flags without one. The two
  // must stay apart, since the second makes the record unreadable.
  const std::optional<DWORD> flags = attributes.empty() ? DWORD{0} : FlagsValue(attributes);
  const std::optional<std::vector<BYTE>> devMode = HexBytes<std::vector<BYTE>>(RecordField(record, "DevMode"));
  if (!flags) unreadable = "Attributes";
  else if (!devMode) unreadable = "DevMode";
  else {
    printer.attributes = *flags;
    printer.devMode = *devMode;
    return printer;
  }
  return std::nullopt;
}

// The keys must match those PrinterFrom asks for. Attributes come out unsigned, so a "-1" typed by
// hand is given here as "4294967295".
TextRecord PrinterFields(const SpoolerPrinter& p) {
  return {{"Name", NameText(p.name)},
          {"Driver", NameText(p.driverName)},
          {"Port", NameText(p.portName)},
          {"Attributes", std::to_string(p.attributes)},
          {"DevMode", HexText(p.devMode)}};
}

std::optional<StoredForm> FormFrom(const TextRecord& record, std::string& unreadable) {
  StoredForm form;
  const std::pair<const char*, std::u16string*> names[] = {{"Name", &form.name}};
  if (!ReadNames(record, names, unreadable)) return std::nullopt;
  const auto size = Numbers(RecordField(record, "Size"), 2);
  const auto area = Numbers(RecordField(record, "ImageableArea"), 4);
  if (!size) unreadable = "Size";
  else if (!area) unreadable = "ImageableArea";
  else {
    // Width before height, then left, top, right, bottom: the order in which FormFields writes
    // them.
    form.size = {(*size)[0], (*size)[1]};
    form.imageableArea = {(*area)[0], (*area)[1], (*area)[2], (*area)[3]};
    return form;
  }
  return std::nullopt;
}

TextRecord FormFields(const StoredForm& f) {
  const RECTL& a = f.imageableArea;
  return {{"Name", NameText(f.name)},
          {"Size", std::to_string(f.size.cx) + ' ' + std::to_string(f.size.cy)},
          {"ImageableArea", std::to_string(a.left) + ' ' + std::to_string(a.top) + ' ' + std::to_string(a.right) + ' ' +
                                std::to_string(a.bottom)}};
}

std::optional<SpoolerPort> PortFrom(const TextRecord& record, std::string& unreadable) {
  SpoolerPort port;
  const std::pair<const char*, std::u16string*> names[] = {
      {"Name", &port.name}, {"Kind", &port.kind}, {"Host", &port.host}};
  if (!ReadNames(record, names, unreadable)) return std::nullopt;
  return port;
}

TextRecord PortFields(const SpoolerPort& p) {
  return {{"Name", NameText(p.name)}, {"Kind", NameText(p.kind)}, {"Host", NameText(p.host)}};
}

// The file names serve as paths and as SpoolerUnreadable::file. They are static arrays, so that
// pointer stays valid after ReadSpoolerState returns.
constexpr char kPrinters[] = "printers.txt";
constexpr char kForms[] = "forms.txt";
constexpr char kPorts[] = "ports.txt";

SpoolerFiles FilesIn(const fs::path& folder) {
  // A file that gives no text counts as an empty one, which is how a missing file comes to mean no
  // entries.
  return {ReadStoreFile(folder / kPrinters).value_or(std::string()), ReadStoreFile(folder / kForms).value_or(std::string()),
          ReadStoreFile(folder / kPorts).value_or(std::string())};
}

SpoolerState LoadFrom(const fs::path& folder, const SpoolerFiles& files) {
  SpoolerRead read = ReadSpoolerState(files);
  // This has to come before the return: the state stops at the unreadable line, and an update
  // based on it would compare against incomplete lists.
  if (read.unreadable) RefuseUnreadableStore(folder / read.unreadable->file, read.unreadable->line);
  // The move is spelled out because state is a member of read, and returning a member would
  // otherwise copy it.
  return std::move(read.state);
}

}  // namespace

SpoolerRead ReadSpoolerState(const SpoolerFiles& files) {
  SpoolerRead read;
  std::optional<UnreadableLine> line;
  // The assignment inside the condition is meant: line takes the result and is then tested. The
  // first file with an unreadable line ends the chain, and the lists of the files after it stay
  // empty.
  if ((line = ReadRecords(RecordFile(files.printers), "Printer", PrinterFrom, read.state.printers))) {
    read.unreadable = SpoolerUnreadable{kPrinters, *line};
  } else if ((line = ReadRecords(RecordFile(files.forms), "Form", FormFrom, read.state.userForms))) {
    read.unreadable = SpoolerUnreadable{kForms, *line};
  } else if ((line = ReadRecords(RecordFile(files.ports), "Port", PortFrom, read.state.ports))) {
    read.unreadable = SpoolerUnreadable{kPorts, *line};
  }
  return read;
}

SpoolerFiles SpoolerFilesAfter(const SpoolerFiles& files, const SpoolerState& read, const SpoolerState& now) {
  // files must be the very texts that read came from, because the stored entities refer to records
  // in them.
  return {RecordFile(files.printers).Rewritten("Printer", RecordRewrites(read.printers, now.printers, PrinterFields)),
          RecordFile(files.forms).Rewritten("Form", RecordRewrites(read.userForms, now.userForms, FormFields)),
          RecordFile(files.ports).Rewritten("Port", RecordRewrites(read.ports, now.ports, PortFields))};
}

SpoolerState LoadSpoolerState() {
  auto folder = StateFolder();
  return folder ? LoadFrom(*folder, FilesIn(*folder)) : SpoolerState{};
}

namespace {

// Read with the machine's other stores when a program opens the machine.
[[maybe_unused]] const bool kReadOnOpen = RegisterStoreReader([] { LoadSpoolerState(); });

}  // namespace

BOOL UpdateSpoolerState(const std::function<BOOL(SpoolerState&)>& change) {
  auto folder = StateFolder();
  if (!folder) return FailWith(ERROR_PATH_NOT_FOUND);
  // Taken before the files are read and held until the function returns. Otherwise two processes
  // could start from the same texts, and the later write would undo the earlier one.
  StateLock lock(*folder, "spooler");
  if (!lock.Held()) return FailWith(ERROR_ACCESS_DENIED);
  const SpoolerFiles files = FilesIn(*folder);
  const SpoolerState read = LoadFrom(*folder, files);
  // change edits this copy; read stays as it was, to compare with afterwards.
  SpoolerState state = read;
  if (!change(state)) return FALSE;
  const SpoolerFiles after = SpoolerFilesAfter(files, read, state);
  // A file the change left as it was is not written again.
  const std::pair<const char*, const std::string*> writes[] = {
      {kPrinters, after.printers != files.printers ? &after.printers : nullptr},
      {kForms, after.forms != files.forms ? &after.forms : nullptr},
      {kPorts, after.ports != files.ports ? &after.ports : nullptr}};
  // The files are replaced one at a time, printers first, and the first failed write ends the
  // loop.
  for (const auto& [name, text] : writes) {
    if (text != nullptr && !WriteFileAtomically(*folder / name, *text)) return FailWith(ERROR_WRITE_FAULT);
  }
  return TRUE;
}

// The first match wins, and nullptr means none. The pointer leads into state.printers, so it holds
// only while that state lives and its list is not altered; do not pass a temporary state.
const SpoolerPrinter* FindPrinterIn(const SpoolerState& state, std::u16string_view name) {
  for (const auto& p : state.printers) {
    if (EqualsNoCase(p.name, name)) return &p;
  }
  return nullptr;
}
