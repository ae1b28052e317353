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

std::string Unescaped(std::string_view text) {
  std::string bytes;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      bytes += text[i];
      continue;
    }
    char next = text[++i];
    unsigned int value = 0;
    if (next == 'r') {
      bytes += '\r';
    } else if (next == 'n') {
      bytes += '\n';
    } else if (next == 'x' && i + 2 < text.size() &&
               std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16).ptr == text.data() + i + 3) {
      bytes += static_cast<char>(value);
      i += 2;
    } else {
      bytes += next;
    }
  }
  return bytes;
}

int Number(std::string_view text) {
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

void Line(std::ostringstream& out, std::string_view key, std::string_view value) {
  out << key << '=' << Escaped(value) << '\n';
}

void Flag(std::ostringstream& out, std::string_view key, bool value) { out << key << '=' << (value ? 1 : 0) << '\n'; }

// One "Key=Value" line onto the state; unknown keys are skipped.
void ApplyLine(SimPrinterState& s, std::string_view key, std::string_view raw) {
  std::string value = Unescaped(raw);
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
      {"ApGateway", &SimPrinterState::apGateway},
  };
  for (const TextKey& k : kTextKeys) {
    if (key == k.key) {
      s.*k.field = std::move(value);
      return;
    }
  }
  if (key == "ApAuthCode") s.apAuthCode = Number(value);
  else if (key == "Network") s.networks.push_back(std::move(value));
  else if (key == "Busy") s.busy = value == "1";
  else if (key == "ModuleDisabled") s.moduleDisabled = value == "1";
  else if (key == "ModeUnsupported") s.modeUnsupported = value == "1";
  else if (key == "ScanningReplies") s.scanningReplies = Number(value);
  else if (key == "WriteChunk") s.writeChunk = static_cast<DWORD>(Number(value));
  else if (key == "CommandsReceived") s.commandsReceived = Number(value);
  else if (key == "Script") {
    if (auto step = ParseScriptStep(raw)) s.script.push_back(std::move(*step));
  }
}

}  // namespace

std::optional<ScriptStep> ParseScriptStep(std::string_view text) {
  using Kind = ScriptStep::Kind;
  ScriptStep step;
  if (text == "garbled") step.kind = Kind::Garbled;
  else if (text == "truncated") step.kind = Kind::Truncated;
  else if (text == "oversized") step.kind = Kind::Oversized;
  else if (text == "silent") step.kind = Kind::Silent;
  else if (text.starts_with("late:")) {
    step.kind = Kind::Late;
    step.delayMs = static_cast<DWORD>(Number(text.substr(5)));
  } else if (text.starts_with("raw:")) {
    step.kind = Kind::Raw;
    step.raw = Unescaped(text.substr(4));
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
  Flag(out, "Busy", s.busy);
  Flag(out, "ModuleDisabled", s.moduleDisabled);
  Flag(out, "ModeUnsupported", s.modeUnsupported);
  out << "ScanningReplies=" << s.scanningReplies << "\nWriteChunk=" << s.writeChunk << '\n';
  // Script lines are written as ParseScriptStep reads them.
  for (const ScriptStep& step : s.script) out << "Script=" << ScriptStepText(step) << '\n';
  out << "CommandsReceived=" << s.commandsReceived << '\n';
  return out.str();
}

SimPrinterState ParseSimPrinter(std::string_view text) {
  SimPrinterState state;
  for (std::string_view line : TextLines(text)) {
    const std::optional<KeyValue> entry = SplitKeyValue(line);
    if (!entry || line.starts_with('#')) continue;
    ApplyLine(state, entry->key, entry->value);
  }
  return state;
}

std::optional<fs::path> SimPrinterStatePath(std::u16string_view name) {
  std::optional<fs::path> folder = DevicesStateFolder();
  if (!folder || name.empty() || name.find_first_of(u"/\\.:") != std::u16string_view::npos) return std::nullopt;
  return *folder / ("printer-" + Utf16ToUtf8(name) + ".txt");
}

SimPrinterState LoadSimPrinter(std::u16string_view name) {
  std::optional<fs::path> path = SimPrinterStatePath(name);
  std::optional<std::string> text = path ? ReadHostFile(*path) : std::nullopt;
  return text ? ParseSimPrinter(*text) : SimPrinterState{};
}

bool SaveSimPrinter(std::u16string_view name, const SimPrinterState& state) {
  std::optional<fs::path> path = SimPrinterStatePath(name);
  return path && WriteFileAtomically(*path, SimPrinterText(state));
}
