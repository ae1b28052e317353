// The simulated printer's state: its Wi-Fi settings, the networks it sees,
// its flags and the script for its next answers, kept as text under the
// machine root so that a person or a test can set it up.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/sim/store_refusal.h"
#include "platform/win/types.h"

// How the printer treats one command before answering it normally.
struct ScriptStep {
  enum class Kind {
    Garbled,    // the answer's bytes scrambled
    Truncated,  // only the first half of the answer
    Oversized,  // the answer followed by 13,000 filler bytes
    Late,       // the answer after delayMs
    Silent,     // no answer at all
    Raw,        // this exact answer instead
  };
  Kind kind = Kind::Silent;
  DWORD delayMs = 0;
  std::string raw;
};

struct SimPrinterState {
  // Station (client) settings; the SSID as UTF-8 text.
  std::string stationSsid;
  std::string stationPassword;
  std::string stationMode = "D";
  std::string stationAddress = "0.0.0.0";
  std::string stationMask = "0.0.0.0";
  std::string stationGateway = "0.0.0.0";
  // Access-point settings.
  std::string apName = "PrinterAP";
  int apAuthCode = 0;
  std::string apPassword;
  std::string apAddress = "192.168.223.1";
  std::string apMask = "255.255.255.0";
  std::string apGateway = "192.168.223.1";
  // Networks that a scan reports, in order.
  std::vector<std::string> networks;
  bool busy = false;
  bool moduleDisabled = false;
  bool modeUnsupported = false;
  // Scans answered "still scanning" before the list comes.
  int scanningReplies = 0;
  // Bytes the write pipe accepts per call (0: all); lets a test see partial writes.
  DWORD writeChunk = 0;
  // Steps applied to the next commands, first one first.
  std::vector<ScriptStep> script;
  // Commands received so far.
  int commandsReceived = 0;
};

// The text form, as show prints it and a new file has it: a "Key=Value" line
// a setting. Names and passwords are the printer's bytes; bytes below 0x20
// and "\\" are written as escapes.
std::string SimPrinterText(const SimPrinterState& state);

// One "Key=Value" line as the text form writes it, applied to the state: a list key (Network, Script) adds an entry. A value
// that does not read changes nothing.
enum class SettingRead { Applied, Unknown, Unreadable };
SettingRead ApplySimPrinterSetting(SimPrinterState& state, std::string_view line);

// The state file as a person may have edited it: keys in any case, the first
// line of a setting read and a second one kept unread, every other line (a
// note, a "[Section]", a key the printer does not know) kept as it is. The
// first setting whose value does not read is named.
struct SimPrinterRead {
  SimPrinterState state;
  std::optional<UnreadableLine> unreadable;
};
SimPrinterRead ReadSimPrinterText(std::string_view text);
// The file after a change of the state from read to now: only the lines of
// changed settings are rewritten (a new one goes after the last setting),
// the rest stays in place byte for byte.
std::string SimPrinterTextAfter(std::string_view text, const SimPrinterState& read, const SimPrinterState& now);
// "garbled", "truncated", "oversized", "silent", "late:<ms>", "raw:<text>"
// (raw text with \r, \n, \\ and \xHH escapes).
std::optional<ScriptStep> ParseScriptStep(std::string_view text);
std::string ScriptStepText(const ScriptStep& step);

// Where the state of the printer with this name lives, and its loading and
// changing. A missing file reads as the default state; a file with a setting
// that does not read is refused (the program ends). A change runs under the
// devices' lock, read, changed and written in one hold; false when it cannot
// be written.
std::optional<std::filesystem::path> SimPrinterStatePath(std::u16string_view name);
SimPrinterState LoadSimPrinter(std::u16string_view name);
bool UpdateSimPrinter(std::u16string_view name, const std::function<void(SimPrinterState&)>& change);
bool SaveSimPrinter(std::u16string_view name, const SimPrinterState& state);
