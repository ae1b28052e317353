/*
 * Turns one command text into the printer's answer, working on a SimPrinterState that the caller
 * passes in, changes in place and stores itself. AnswerCommand counts the command, has
 * NormalAnswer make the module's own answer, then lets the first script step alter that answer.
 * NormalAnswer tests the command and the printer's flags before it hands over to the scan, query
 * or set code. A set record is checked as a whole before its first field is stored, so a refused
 * record leaves the settings as they were.
 */
#include "platform/devices/sim/sim_printer.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "platform/win/strings.h"

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr size_t kOversizeFiller = 13000;
// Two characters after each network name in the list, as the module sends them.
constexpr std::string_view kSignalSuffix = "50";

// Ends the last field with CR LF too, so an empty setting still takes a line of its own and the
// later ones keep their places.
std::string Lines(std::initializer_list<std::string_view> fields) {
  std::string text;
  for (std::string_view field : fields) {
    text += field;
    text += kCrLf;
  }
  return text;
}

// Gives one field more than there are separators: "a", CR LF, CR LF, "b" gives "a", "" and "b".
// Empty fields are kept because the set records are read by position, and an empty body is one
// empty field.
std::vector<std::string> SplitFields(std::string_view body) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (size_t end; (end = body.find(kCrLf, start)) != std::string_view::npos; start = end + 2) {
    fields.emplace_back(body.substr(start, end - start));
  }
  fields.emplace_back(body.substr(start));
  return fields;
}

// The tool sends "?" and ";" inside fields as 0x01 and 0x02.
std::string Unsubstituted(std::string field) {
  // The characters themselves cannot stand inside a field, because the write pipe takes either one
  // at the end of its bytes as the end of the command.
  for (char& c : field) {
    if (c == '\x01') c = '?';
    else if (c == '\x02') c = ';';
  }
  return field;
}

bool IsDottedAddress(std::string_view text) {
  int parts = 0;
  for (size_t start = 0;; ++parts) {
    size_t dot = text.find('.', start);
    std::string_view part = text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    int value = -1;
    auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    // The limit of three characters keeps the number far from overflow, and comparing end with the
    // part's end refuses a part such as "1a", of which only the "1" is read.
    if (part.empty() || part.size() > 3 || error != std::errc() || end != part.data() + part.size() || value > 255) {
      return false;
    }
    if (dot == std::string_view::npos) return parts == 3;
    start = dot + 1;
  }
}

// The fields of a set record after its prefix, or nothing when the record
// is not one "field CR LF ... field;" with the expected count.
std::optional<std::vector<std::string>> SetFields(std::string_view command, std::string_view prefix, size_t count) {
  // Both prefixes end in "=", so a command that also ends in ";" is at least one character longer
  // than its prefix and the length computed below cannot wrap.
  if (!command.starts_with(prefix) || !command.ends_with(';')) return std::nullopt;
  std::vector<std::string> fields = SplitFields(command.substr(prefix.size(), command.size() - prefix.size() - 1));
  if (fields.size() != count) return std::nullopt;
  for (std::string& field : fields) field = Unsubstituted(std::move(field));
  return fields;
}

// The module's own names (its hotspot's, and what it reports) are UTF-8: a
// name in any other form names no network.
bool IsUtf8Name(const std::string& name) { return !name.empty() && Utf16ToUtf8(Utf8ToUtf16(name)) == name; }

// A station joins a network by the bytes of its name: UTF-8, or the bytes of
// a network named in a legacy code page, as the scan lists it.
bool NamesANetwork(const SimPrinterState& state, const std::string& name) {
  return IsUtf8Name(name) ||
         (!name.empty() && std::find(state.networks.begin(), state.networks.end(), name) != state.networks.end());
}

// Checks three fields in a row from first on. The caller must have made sure they exist: six
// station fields with first 3, seven access-point fields with first 4.
bool AddressesValid(const std::vector<std::string>& fields, size_t first) {
  return std::all_of(fields.begin() + static_cast<long>(first), fields.begin() + static_cast<long>(first) + 3,
                     [](const std::string& f) { return IsDottedAddress(f); });
}

// The fields are name, password, mode, address, mask and gateway. All six must be there even in
// mode "D", where the last three are neither checked nor stored.
std::string SetStation(SimPrinterState& state, std::string_view command) {
  auto fields = SetFields(command, "SetwifiSTA=", 6);
  bool valid = fields && NamesANetwork(state, (*fields)[0]) && ((*fields)[2] == "D" || ((*fields)[2] == "S" && AddressesValid(*fields, 3)));
  if (!valid) return "8003,Error,Set Wifi Sta Param Failure;";
  const auto& f = *fields;
  state.stationSsid = f[0];
  state.stationPassword = f[1];
  state.stationMode = f[2];
  // A DHCP station keeps the addresses it has until the network gives it others.
  if (f[2] == "S") {
    state.stationAddress = f[3];
    state.stationMask = f[4];
    state.stationGateway = f[5];
  }
  return "8002,OK,Set Wifi Sta Param Success;";
}

// The fields are name, code, password, a fixed "S", address, mask and gateway; the "S" is required
// but not stored. The name's limit of 16 counts UTF-8 bytes, not characters.
std::string SetAccessPoint(SimPrinterState& state, std::string_view command) {
  auto fields = SetFields(command, "SetwifiAP=", 7);
  // The order of the tests matters: the code field must be known to hold one character before its
  // first character is looked up.
  bool valid = fields && IsUtf8Name((*fields)[0]) && (*fields)[0].size() <= 16 && (*fields)[1].size() == 1 &&
               std::string_view("0246").find((*fields)[1][0]) != std::string_view::npos && (*fields)[3] == "S" &&
               AddressesValid(*fields, 4);
  if (!valid) return "8005,Error,Set Wifi P2P Param Failure;";
  const auto& f = *fields;
  state.apName = f[0];
  state.apAuthCode = f[1][0] - '0';
  state.apPassword = f[2];
  state.apAddress = f[4];
  state.apMask = f[5];
  state.apGateway = f[6];
  return "8004,OK,Set Wifi P2P Param Success;";
}

// The checks run from the strongest state down. With scanningReplies at 2, two scans answer 8011
// and the third gives the list; a disabled module answers first and leaves the counter alone.
std::string ScanAnswer(SimPrinterState& state) {
  if (state.moduleDisabled) return "8009,Error,Wifi Modul Disabled;";
  if (state.scanningReplies > 0) {
    --state.scanningReplies;
    return "8011,Wifi Scaning AP;";
  }
  if (state.networks.empty()) return "8010,Wifi Scan noap;";
  std::string list = "8012,Wifi ServerApList;";
  // A network "Home" is listed as "Home50" and CR LF.
  for (const std::string& name : state.networks) list += name + std::string(kSignalSuffix) + std::string(kCrLf);
  return list;
}

// The module's own answer, or nothing for a command it does not know.
std::optional<std::string> NormalAnswer(SimPrinterState& state, std::string_view command) {
  // Queries must match to the last character, set records only by their prefix. This comes before
  // the flags, so an unknown command gets no answer from a busy printer either.
  bool known = command == "CheckwifiSTA?" || command == "CheckwifiAP?" || command == "Checkwifiserver?" ||
               command.starts_with("SetwifiSTA=") || command.starts_with("SetwifiAP=");
  if (!known) return std::nullopt;
  // Returning here, ahead of the handlers, means that a set record sent to a busy printer changes
  // nothing and a scan does not use up a scanning reply.
  if (state.busy) return "1001,Busy,Printing;";
  if (state.modeUnsupported) return "8001,Error,Current Wifi Mode Unsupported;";
  if (command == "Checkwifiserver?") return ScanAnswer(state);
  if (command == "CheckwifiSTA?") {
    return "8013,Wifi Sta Param;" + Lines({state.stationSsid, state.stationPassword, state.stationMode,
                                          state.stationAddress, state.stationMask, state.stationGateway});
  }
  if (command == "CheckwifiAP?") {
    return "8014,Wifi P2P Param;" + Lines({state.apName, std::to_string(state.apAuthCode), state.apPassword,
                                          state.apAddress, state.apMask, state.apGateway});
  }
  if (command.starts_with("SetwifiSTA=")) return SetStation(state, command);
  return SetAccessPoint(state, command);
}

// Only Raw can give an answer to a command that had none. The steps that change bytes or delay
// leave answered as it is, so an unknown command stays unanswered under them.
void ApplyStep(const ScriptStep& step, SimAnswer& answer) {
  switch (step.kind) {
    case ScriptStep::Kind::Garbled:
      // Keeps the length and changes each byte: "O" (0x4F) becomes 0x15.
      for (char& c : answer.bytes) c = static_cast<char>(c ^ 0x5A);
      break;
    case ScriptStep::Kind::Truncated:
      answer.bytes.resize(answer.bytes.size() / 2);
      break;
    case ScriptStep::Kind::Oversized:
      answer.bytes.append(kOversizeFiller, 'X');
      break;
    case ScriptStep::Kind::Late:
      answer.delayMs = step.delayMs;
      break;
    case ScriptStep::Kind::Silent:
      answer.answered = false;
      break;
    case ScriptStep::Kind::Raw:
      answer.answered = true;
      answer.bytes = step.raw;
      break;
  }
}

}  // namespace

SimAnswer AnswerCommand(SimPrinterState& state, std::string_view command) {
  ++state.commandsReceived;
  SimAnswer answer;
  // The normal answer is made before the script is looked at, so a set record takes effect even
  // when a Silent or Garbled step then hides its result.
  if (std::optional<std::string> normal = NormalAnswer(state, command)) {
    answer.answered = true;
    answer.bytes = std::move(*normal);
  }
  if (!state.script.empty()) {
    // Copied out before the erase, which would leave a reference to the front element invalid.
    // Each command uses up one step, also a command the module does not know.
    ScriptStep step = state.script.front();
    state.script.erase(state.script.begin());
    ApplyStep(step, answer);
  }
  return answer;
}
