/*
 * Turns the printer's state into "Key=Value" lines and back, and keeps them in one file per
 * printer name. Reading goes through SimPrinterFrom, which hands each line to ApplySetting;
 * writing starts from SimPrinterFields, whose lists before and after a change show which lines to
 * rewrite. UpdateSimPrinter holds the devices' lock from the read to the write, and SaveSimPrinter
 * goes through it, while LoadSimPrinter only reads and takes no lock. A new setting needs its key
 * in both ApplySetting and SimPrinterFields, or it is lost between runs.
 */
#include "platform/devices/sim/sim_printer_state.h"

#include <algorithm>
#include <charconv>

#include "platform/devices/sim/device_tree.h"
#include "platform/win/files.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/sim/record_file.h"
#include "platform/win/sim/state_lock.h"
#include "platform/win/sim/text_lines.h"
#include "platform/win/strings.h"

namespace {

namespace fs = std::filesystem;

// Keeps a value on its one line, whatever bytes it holds: a line feed inside a password would
// otherwise start a new setting. Bytes from 0x80 up pass unchanged, so UTF-8 names stay readable.
std::string Escaped(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (char c : bytes) {
    // Where char is signed, a byte such as 0xC3 would be negative and fall under the test for
    // control bytes.
    auto b = static_cast<unsigned char>(c);
    if (c == '\\') {
      text += "\\\\";
    } else if (c == '\r') {
      text += "\\r";
    } else if (c == '\n') {
      text += "\\n";
    } else if (b < 0x20 || b == 0x7F) {
      text += "\\x";
      // High half first: 0x1B is written as \x1B.
      text += kDigits[b >> 4];
      text += kDigits[b & 0xF];
    } else {
      text += c;
    }
  }
  return text;
}

// Only the escapes that Escaped writes; nothing for any other.
std::optional<std::string> Unescaped(std::string_view text) {
  std::string bytes;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      bytes += text[i];
      continue;
    }
    // A backslash as the last character escapes nothing, so the whole value does not read.
    if (++i == text.size()) return std::nullopt;
    const char next = text[i];
    unsigned int value = 0;
    if (next == 'r') {
      bytes += '\r';
    } else if (next == 'n') {
      bytes += '\n';
    } else if (next == '\\') {
      bytes += '\\';
    } else if (next == 'x' && i + 2 < text.size() &&
               std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16).ptr == text.data() + i + 3) {
      // Both characters were read as hex digits, so the value is at most 0xFF and fits a byte;
      // "\x1g" stops after one digit and is refused.
      bytes += static_cast<char>(value);
      // i stands on the "x"; this moves it to the second digit, and the loop's own step goes past
      // it.
      i += 2;
    } else {
      return std::nullopt;
    }
  }
  return bytes;
}

// A count: the whole text as a decimal number, not below zero.
std::optional<int> Count(std::string_view text) {
  const std::optional<int> value = WholeNumber<int>(text);
  return value && *value >= 0 ? value : std::nullopt;
}

// Only "0" and "1" read. Nothing means an unreadable value, which is different from a flag that is
// off.
std::optional<bool> Flag(std::string_view text) {
  if (text == "0" || text == "1") return text == "1";
  return std::nullopt;
}


template <class T>
bool Store(T& field, const std::optional<T>& value) {
  // A value that does not read leaves the field as it was, and the result lets ApplySetting report
  // the line as Unreadable.
  if (value) field = *value;
  return value.has_value();
}

// One "Key=Value" line onto the state: the file's keys are read in any case,
// a command's only as show prints them.
SettingRead ApplySetting(SimPrinterState& s, std::string_view key, std::string_view raw, bool anyCase) {
  auto is = [&](std::string_view name) { return anyCase ? EqualsNoCase(key, name) : key == name; };
  struct TextKey {
    std::string_view key;
    std::string SimPrinterState::*field;
  };
  // Each key names the member it fills. Network has no member of its own, since its values are
  // appended to a list, and the null pointer marks that.
  static const TextKey kTextKeys[] = {
      {"StationSsid", &SimPrinterState::stationSsid},     {"StationPassword", &SimPrinterState::stationPassword},
      {"StationMode", &SimPrinterState::stationMode},     {"StationAddress", &SimPrinterState::stationAddress},
      {"StationMask", &SimPrinterState::stationMask},     {"StationGateway", &SimPrinterState::stationGateway},
      {"ApName", &SimPrinterState::apName},               {"ApPassword", &SimPrinterState::apPassword},
      {"ApAddress", &SimPrinterState::apAddress},         {"ApMask", &SimPrinterState::apMask},
      {"ApGateway", &SimPrinterState::apGateway},         {"Network", nullptr},
  };
  struct FlagKey {
    std::string_view key;
    bool SimPrinterState::*field;
  };
  static const FlagKey kFlagKeys[] = {{"Busy", &SimPrinterState::busy},
                                      {"ModuleDisabled", &SimPrinterState::moduleDisabled},
                                      {"ModeUnsupported", &SimPrinterState::modeUnsupported}};
  auto read = [](bool ok) { return ok ? SettingRead::Applied : SettingRead::Unreadable; };
  for (const TextKey& k : kTextKeys) {
    if (!is(k.key)) continue;
    // The value is only unescaped. A mode, name or address set here is not held to the checks that
    // the printer's set commands make, so a test can put in values the commands would refuse.
    std::optional<std::string> value = Unescaped(raw);
    // The null pointer must be tested before the branch below, which reads through it.
    if (value && k.field == nullptr) s.networks.push_back(*value);
    else if (value) s.*k.field = std::move(*value);
    return read(value.has_value());
  }
  for (const FlagKey& k : kFlagKeys) {
    if (is(k.key)) return read(Store(s.*k.field, Flag(raw)));
  }
  // Takes a whole number as it comes, not only the codes 0, 2, 4 and 6 that SetwifiAP accepts.
  if (is("ApAuthCode")) return read(Store(s.apAuthCode, WholeNumber<int>(raw)));
  if (is("ScanningReplies")) return read(Store(s.scanningReplies, Count(raw)));
  if (is("WriteChunk")) return read(Store(s.writeChunk, WholeNumber<DWORD>(raw)));
  if (is("CommandsReceived")) return read(Store(s.commandsReceived, Count(raw)));
  if (is("Script")) {
    std::optional<ScriptStep> step = ParseScriptStep(raw);
    if (step) s.script.push_back(std::move(*step));
    return read(step.has_value());
  }
  // SimPrinterFrom passes over an unknown key without an error; only an Unreadable value makes it
  // give up the file.
  return SettingRead::Unknown;
}

// The keys whose repeated lines each count. They must be the same ones that ApplySetting appends
// to a list.
bool ListKey(std::string_view key) { return EqualsNoCase(key, "Network") || EqualsNoCase(key, "Script"); }

// The settings of the file's lines in order; of a setting that is there more
// than once only the first line is read, while each line of a list is an
// entry.
std::optional<SimPrinterState> SimPrinterFrom(const TextRecord& record, std::string& unreadable, size_t& occurrence) {
  SimPrinterState state;
  for (size_t i = 0; i < record.size(); ++i) {
    const std::string& key = record[i].first;
    // Counts the earlier lines with this key in any case. It serves to skip repeats and to say
    // which line failed: a bad third Script line is reported as occurrence 2.
    const size_t before = static_cast<size_t>(std::count_if(
        record.begin(), record.begin() + static_cast<std::ptrdiff_t>(i),
        [&](const auto& field) { return EqualsNoCase(field.first, key); }));
    // A repeated plain setting is skipped before its value is read, so a bad value in the second
    // Busy line does not get the file refused.
    if (before > 0 && !ListKey(key)) continue;
    if (ApplySetting(state, key, record[i].second, true) == SettingRead::Unreadable) {
      unreadable = key;
      occurrence = before;
      return std::nullopt;
    }
  }
  return state;
}

// Lists the state in a fixed order with the keys as ApplySetting spells them. Networks and script
// steps give one field an entry, in list order, so the scan order and the order of the steps
// survive a save.
TextRecord SimPrinterFields(const SimPrinterState& s) {
  TextRecord fields;
  auto text = [&](const char* key, std::string_view value) { fields.emplace_back(key, Escaped(value)); };
  auto number = [&](const char* key, auto value) { fields.emplace_back(key, std::to_string(value)); };
  text("StationSsid", s.stationSsid);
  text("StationPassword", s.stationPassword);
  text("StationMode", s.stationMode);
  text("StationAddress", s.stationAddress);
  text("StationMask", s.stationMask);
  text("StationGateway", s.stationGateway);
  text("ApName", s.apName);
  number("ApAuthCode", s.apAuthCode);
  text("ApPassword", s.apPassword);
  text("ApAddress", s.apAddress);
  text("ApMask", s.apMask);
  text("ApGateway", s.apGateway);
  for (const std::string& name : s.networks) text("Network", name);
  // Written as 0 or 1, the two texts that Flag reads.
  number("Busy", int{s.busy});
  number("ModuleDisabled", int{s.moduleDisabled});
  number("ModeUnsupported", int{s.modeUnsupported});
  number("ScanningReplies", s.scanningReplies);
  number("WriteChunk", s.writeChunk);
  // Script lines are written as ParseScriptStep reads them.
  for (const ScriptStep& step : s.script) fields.emplace_back("Script", ScriptStepText(step));
  number("CommandsReceived", s.commandsReceived);
  return fields;
}

// The file as it is and what it reads as; a missing file reads as the
// default state, one with a setting that does not read is refused.
struct StateFile {
  std::string text;
  SimPrinterState state;
};

StateFile ReadStateFile(const fs::path& path) {
  StateFile file{ReadStoreFile(path).value_or(std::string()), {}};
  SimPrinterRead read = ReadSimPrinterText(file.text);
  // Comes before the state is used, because SimPrinterFrom gives no state for such a file. Going
  // on with defaults would let the next update write them over the settings in the file.
  if (read.unreadable) RefuseUnreadableStore(path, *read.unreadable);
  file.state = std::move(read.state);
  return file;
}

}  // namespace

// Keys must be spelled as the text form has them: "busy=1" is Unknown. A plain key applied twice
// keeps the later value, since the rule that the first line counts belongs to SimPrinterFrom
// alone.
SettingRead ApplySimPrinterSetting(SimPrinterState& state, std::string_view line) {
  const std::optional<KeyValue> entry = SplitKeyValue(line);
  return entry ? ApplySetting(state, entry->key, entry->value, false) : SettingRead::Unknown;
}

// The words are matched in lower case only. "late:1500" gives a delay of 1500 ms, and "raw:" with
// nothing after it is an answer of zero bytes, which is not the same as "silent".
std::optional<ScriptStep> ParseScriptStep(std::string_view text) {
  using Kind = ScriptStep::Kind;
  ScriptStep step;
  if (text == "garbled") step.kind = Kind::Garbled;
  else if (text == "truncated") step.kind = Kind::Truncated;
  else if (text == "oversized") step.kind = Kind::Oversized;
  else if (text == "silent") step.kind = Kind::Silent;
  else if (text.starts_with("late:")) {
    const std::optional<DWORD> delay = WholeNumber<DWORD>(text.substr(5));
    if (!delay) return std::nullopt;
    step.kind = Kind::Late;
    step.delayMs = *delay;
  } else if (text.starts_with("raw:")) {
    std::optional<std::string> raw = Unescaped(text.substr(4));
    if (!raw) return std::nullopt;
    step.kind = Kind::Raw;
    step.raw = std::move(*raw);
  } else {
    return std::nullopt;
  }
  return step;
}

// The reverse of ParseScriptStep. The two must agree, or a step written to the file would make it
// unreadable at the next load.
std::string ScriptStepText(const ScriptStep& step) {
  switch (step.kind) {
    case ScriptStep::Kind::Garbled: return "garbled";
    case ScriptStep::Kind::Truncated: return "truncated";
    case ScriptStep::Kind::Oversized: return "oversized";
    case ScriptStep::Kind::Silent: return "silent";
    case ScriptStep::Kind::Late: return "late:" + std::to_string(step.delayMs);
    case ScriptStep::Kind::Raw: return "raw:" + Escaped(step.raw);
  }
  return {};
}

// Made as a change to an empty file: no index means that the record is not there yet, and the list
// of old fields is empty.
std::string SimPrinterText(const SimPrinterState& state) {
  return RecordFile::OneRecord("").Rewritten("", {{std::nullopt, {}, SimPrinterFields(state)}});
}

SimPrinterRead ReadSimPrinterText(std::string_view text) {
  SimPrinterRead read;
  std::vector<SimPrinterState> states;
  read.unreadable = ReadRecords(RecordFile::OneRecord(text), "", SimPrinterFrom, states);
  // A text without a record leaves the default state in place.
  if (!states.empty()) read.state = std::move(states.front());
  return read;
}

std::string SimPrinterTextAfter(std::string_view text, const SimPrinterState& read, const SimPrinterState& now) {
  const RecordFile file = RecordFile::OneRecord(text);
  // Both lists come from states, not from the file's lines, so a key that a person wrote in
  // another case does not count as a change.
  const TextRecord before = SimPrinterFields(read);
  const TextRecord after = SimPrinterFields(now);
  // A printer without a file has one once its state is other than it read.
  const bool inFile = !file.Records("").empty();
  // Using a printer that has no file, without changing it, gives the text back as it was, so no
  // file is made.
  if (!inFile && before == after) return std::string(text);
  return file.Rewritten("", {{inFile ? std::optional<size_t>(0) : std::nullopt, before, after}});
}

// The name "Office" gives "printer-Office.txt". Separators, dots and colons are refused so that
// the name stays one part of the path, directly in the devices' folder.
std::optional<fs::path> SimPrinterStatePath(std::u16string_view name) {
  std::optional<fs::path> folder = DevicesStateFolder();
  if (!folder || name.empty() || name.find_first_of(u"/\\.:") != std::u16string_view::npos) return std::nullopt;
  return *folder / ("printer-" + Utf16ToUtf8(name) + ".txt");
}

// A name that cannot be a file name gives the default state. The result is a snapshot: saving it
// back would undo what others changed since, so a change belongs in UpdateSimPrinter.
SimPrinterState LoadSimPrinter(std::u16string_view name) {
  const std::optional<fs::path> path = SimPrinterStatePath(name);
  return path ? ReadStateFile(*path).state : SimPrinterState{};
}

// The change does not run when the name is refused or the lock is not held, so whatever it would
// have filled in for the caller keeps its earlier value.
bool UpdateSimPrinter(std::u16string_view name, const std::function<void(SimPrinterState&)>& change) {
  const std::optional<fs::path> path = SimPrinterStatePath(name);
  if (!path) return false;
  StateLock lock(path->parent_path(), kDevicesLock);
  if (!lock.Held()) return false;
  const StateFile file = ReadStateFile(*path);
  // Changed as a copy, because file.state must stay as read for the comparison that finds the
  // changed lines.
  SimPrinterState state = file.state;
  change(state);
  const std::string after = SimPrinterTextAfter(file.text, file.state, state);
  // An unchanged text counts as success without a write.
  return after == file.text || WriteFileAtomically(*path, after);
}

// Replaces the whole state, yet still as a change against the file, so a person's notes and
// unknown keys stay in it.
bool SaveSimPrinter(std::u16string_view name, const SimPrinterState& state) {
  return UpdateSimPrinter(name, [&](SimPrinterState& now) { now = state; });
}
