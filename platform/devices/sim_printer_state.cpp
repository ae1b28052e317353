#include "platform/devices/sim/sim_printer_state.h"

#include <charconv>
#include <sstream>

#include "platform/devices/sim/device_tree.h"
#include "platform/win/files.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/sim/text_lines.h"
#include "platform/win/strings.h"

namespace {

namespace fs = std::filesystem;

std::string Escaped(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (char c : bytes) {
    auto b = static_cast<unsigned char>(c);
    if (c == '\\') {
      text += "\\\\";
    } else if (c == '\r') {
      text += "\\r";
    } else if (c == '\n') {
      text += "\\n";
    } else if (b < 0x20 || b == 0x7F) {
      text += "\\x";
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
      bytes += static_cast<char>(value);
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

std::optional<bool> Flag(std::string_view text) {
  if (text == "0" || text == "1") return text == "1";
  return std::nullopt;
}

void Line(std::ostringstream& out, std::string_view key, std::string_view value) {
  out << key << '=' << Escaped(value) << '\n';
}

void FlagLine(std::ostringstream& out, std::string_view key, bool value) { out << key << '=' << (value ? 1 : 0) << '\n'; }

template <class T>
bool Store(T& field, const std::optional<T>& value) {
  if (value) field = *value;
  return value.has_value();
}

// One "Key=Value" line onto the state.
SettingRead ApplySetting(SimPrinterState& s, std::string_view key, std::string_view raw) {
  struct TextKey {
    std::string_view key;
    std::string SimPrinterState::*field;
  };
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
    if (key != k.key) continue;
    std::optional<std::string> value = Unescaped(raw);
    if (value && k.field == nullptr) s.networks.push_back(*value);
    else if (value) s.*k.field = std::move(*value);
    return read(value.has_value());
  }
  for (const FlagKey& k : kFlagKeys) {
    if (key == k.key) return read(Store(s.*k.field, Flag(raw)));
  }
  if (key == "ApAuthCode") return read(Store(s.apAuthCode, WholeNumber<int>(raw)));
  if (key == "ScanningReplies") return read(Store(s.scanningReplies, Count(raw)));
  if (key == "WriteChunk") return read(Store(s.writeChunk, WholeNumber<DWORD>(raw)));
  if (key == "CommandsReceived") return read(Store(s.commandsReceived, Count(raw)));
  if (key == "Script") {
    std::optional<ScriptStep> step = ParseScriptStep(raw);
    if (step) s.script.push_back(std::move(*step));
    return read(step.has_value());
  }
  return SettingRead::Unknown;
}

}  // namespace

SettingRead ApplySimPrinterSetting(SimPrinterState& state, std::string_view line) {
  const std::optional<KeyValue> entry = SplitKeyValue(line);
  return entry ? ApplySetting(state, entry->key, entry->value) : SettingRead::Unknown;
}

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

std::string SimPrinterText(const SimPrinterState& s) {
  std::ostringstream out;
  Line(out, "StationSsid", s.stationSsid);
  Line(out, "StationPassword", s.stationPassword);
  Line(out, "StationMode", s.stationMode);
  Line(out, "StationAddress", s.stationAddress);
  Line(out, "StationMask", s.stationMask);
  Line(out, "StationGateway", s.stationGateway);
  Line(out, "ApName", s.apName);
  out << "ApAuthCode=" << s.apAuthCode << '\n';
  Line(out, "ApPassword", s.apPassword);
  Line(out, "ApAddress", s.apAddress);
  Line(out, "ApMask", s.apMask);
  Line(out, "ApGateway", s.apGateway);
  for (const std::string& name : s.networks) Line(out, "Network", name);
  FlagLine(out, "Busy", s.busy);
  FlagLine(out, "ModuleDisabled", s.moduleDisabled);
  FlagLine(out, "ModeUnsupported", s.modeUnsupported);
  out << "ScanningReplies=" << s.scanningReplies << "\nWriteChunk=" << s.writeChunk << '\n';
  // Script lines are written as ParseScriptStep reads them.
  for (const ScriptStep& step : s.script) out << "Script=" << ScriptStepText(step) << '\n';
  out << "CommandsReceived=" << s.commandsReceived << '\n';
  for (const std::string& line : s.keptLines) out << line << '\n';
  return out.str();
}

SimPrinterRead ReadSimPrinterText(std::string_view text) {
  SimPrinterRead read;
  const std::vector<std::string_view> lines = TextLines(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    const SettingRead result = ApplySimPrinterSetting(read.state, lines[i]);
    if (result == SettingRead::Unknown) read.state.keptLines.emplace_back(lines[i]);
    if (result == SettingRead::Unreadable && !read.unreadable) read.unreadable = UnreadableLine{i + 1, std::string(lines[i])};
  }
  return read;
}

std::optional<fs::path> SimPrinterStatePath(std::u16string_view name) {
  std::optional<fs::path> folder = DevicesStateFolder();
  if (!folder || name.empty() || name.find_first_of(u"/\\.:") != std::u16string_view::npos) return std::nullopt;
  return *folder / ("printer-" + Utf16ToUtf8(name) + ".txt");
}

SimPrinterState LoadSimPrinter(std::u16string_view name) {
  std::optional<fs::path> path = SimPrinterStatePath(name);
  std::optional<std::string> text = path ? ReadStoreFile(*path) : std::nullopt;
  if (!text) return SimPrinterState{};
  SimPrinterRead read = ReadSimPrinterText(*text);
  if (read.unreadable) RefuseUnreadableStore(*path, *read.unreadable);
  return std::move(read.state);
}

bool SaveSimPrinter(std::u16string_view name, const SimPrinterState& state) {
  std::optional<fs::path> path = SimPrinterStatePath(name);
  return path && WriteFileAtomically(*path, SimPrinterText(state));
}
