#include "wlan/wifi_records.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/win/strings.h"

namespace {

constexpr std::string_view kCrLf = "\r\n";
// The longest dotted address: what a station's network may give it.
constexpr size_t kLongestAddress = std::string_view("255.255.255.255").size();

// The dialog accepts only these units in names and passwords.
bool AllUnitsPrintable(std::u16string_view text) {
  return std::all_of(text.begin(), text.end(), [](char16_t u) { return u >= 0x20 && u <= 0x7A; });
}

bool LengthInRange(std::u16string_view text, size_t low, size_t high) {
  return text.size() >= low && text.size() <= high;
}

// Leading decimal digits after optional blanks and sign, as the C runtime's
// integer conversion reads them; 0 when there are none.
int ParseDecimal(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && value < 100000000; ++i) {
    value = value * 10 + (text[i] - '0');
  }
  return static_cast<int>(negative ? -value : value);
}

// A field the printer's own text of which may go back to it or into the
// tool's result files: control bytes there are a damaged reply.
bool HoldsControlBytes(std::string_view field) {
  return std::any_of(field.begin(), field.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// Four dot-separated numbers; nullopt when a part is missing or the field is
// damaged. A field that the four parts would not write back as it stands (a
// part above 255 or below 0, a fifth part, blanks, leading zeros) is kept as
// the printer's text.
std::optional<WifiAddress> ParseAddress(std::string_view field) {
  std::vector<std::string> pieces = SplitBySeparator(field, '.');
  if (pieces.size() < 4 || HoldsControlBytes(field)) return std::nullopt;
  IpAddress address{};
  for (size_t i = 0; i < address.size(); ++i) address[i] = static_cast<BYTE>(ParseDecimal(pieces[i]));
  if (FormatAddress(address) == field) return WifiAddress(address);
  return WifiAddress::AsReported(std::string(field));
}

// Address, mask and gateway from three consecutive fields.
bool ParseAddresses(const std::vector<std::string>& fields, size_t first, WifiAddress& address, WifiAddress& mask,
                    WifiAddress& gateway) {
  std::array<WifiAddress*, 3> targets = {&address, &mask, &gateway};
  for (size_t i = 0; i < targets.size(); ++i) {
    std::optional<WifiAddress> parsed = ParseAddress(fields[first + i]);
    if (!parsed) return false;
    *targets[i] = std::move(*parsed);
  }
  return true;
}

std::vector<std::string> SplitAtCrLf(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find(kCrLf, start)) != std::string_view::npos; start = end + 2) {
    lines.emplace_back(text.substr(start, end - start));
  }
  return lines;
}

// The bytes of a line less its last `count` characters, characters being
// the UTF-16 units the line decodes to.
std::string_view WithoutLastCharacters(std::string_view line, size_t count) {
  const std::u16string whole = Utf8ToCString(line);
  if (whole.size() <= count) return {};
  const std::u16string_view kept = std::u16string_view(whole).substr(0, whole.size() - count);
  // The longest byte prefix that decodes to kept characters only; a few
  // steps back from the end at most.
  for (size_t length = line.size(); length > 0; --length) {
    const std::u16string prefix = Utf8ToCString(line.substr(0, length));
    if (prefix.size() <= kept.size() && kept.starts_with(prefix)) return line.substr(0, length);
  }
  return {};
}

std::string EncodedField(std::string bytes) {
  SubstituteRecordBytes(bytes);
  return bytes;
}

// The password travels in the ANSI code page, which is UTF-8 here.
std::string PasswordField(std::u16string_view password) {
  return EncodedField(Utf16ToUtf8(password));
}

std::string AddressFields(const WifiAddress& address, const WifiAddress& mask, const WifiAddress& gateway) {
  return EncodedField(AddressText(address)) + std::string(kCrLf) + EncodedField(AddressText(mask)) +
         std::string(kCrLf) + EncodedField(AddressText(gateway)) + ";";
}

std::string AuthenticationField(const AccessPointSettings& settings) {
  if (settings.reportedAuth) return EncodedField(*settings.reportedAuth);
  return std::string(1, static_cast<char>('0' + AuthenticationCode(settings.authSelection)));
}

// The station query reads back what a station set stores: the reply's
// literal, the SSID and five fields, each line ended by CR LF, within the
// bytes the query reads. A setting whose reply would not fit could never be
// read again. With DHCP the printer reports the addresses its network gives
// it, which may be as long as any.
bool StationReplyFits(const StationSettings& settings) {
  size_t addresses = 3 * kLongestAddress;
  if (settings.staticAddress) {
    addresses = AddressText(settings.address).size() + AddressText(settings.mask).size() +
                AddressText(settings.gateway).size();
  }
  const size_t modeLetter = 1;
  const size_t reply = kReplyStationParam.size() + settings.ssid.size() + Utf16ToUtf8(settings.password).size() +
                       modeLetter + addresses + 6 * kCrLf.size();
  return reply <= kQueryReplySize;
}

std::optional<std::string> FittingRecord(std::string record) {
  if (record.size() > kRecordBufferSize) return std::nullopt;
  return record;
}

}  // namespace

BYTE AuthenticationCode(int selection) {
  return static_cast<BYTE>((((8 - 2 * selection) % 8) + 8) % 8);
}

std::optional<int> AuthenticationSelection(std::string_view field, int listItems) {
  for (int selection = 0; selection < listItems; ++selection) {
    if (field == std::string(1, static_cast<char>('0' + AuthenticationCode(selection)))) return selection;
  }
  return std::nullopt;
}

std::string EncodeWifiName(std::u16string_view name) { return Utf16ToUtf8(name); }

void SubstituteRecordBytes(std::string& field) {
  for (char& c : field) {
    if (c == '?') c = '\x01';
    else if (c == ';') c = '\x02';
  }
}

std::string FormatAddress(const IpAddress& address) {
  char text[16];
  std::snprintf(text, sizeof text, "%d.%d.%d.%d", address[0], address[1], address[2], address[3]);
  return text;
}

WifiAddress WifiAddress::AsReported(std::string text) {
  WifiAddress address;
  address.parts.reset();
  address.reportedText = std::move(text);
  return address;
}

std::string AddressText(const WifiAddress& address) {
  return address.parts ? FormatAddress(*address.parts) : address.reportedText;
}

UINT CheckAccessPointName(std::u16string_view name) {
  if (!AllUnitsPrintable(name)) return kTextNameCharacters;
  // Printable units are one byte each once encoded.
  if (!LengthInRange(name, 1, 16)) return kTextNameLength;
  return 0;
}

UINT CheckAccessPointPassword(std::u16string_view password, int authSelection) {
  if (!AllUnitsPrintable(password)) return kTextPasswordCharacters;
  if (LengthInRange(password, 8, 63)) return 0;
  if (authSelection == kAuthSelectionWpa2) return kTextPasswordLength;
  if (password.size() > 63) return kTextPasswordTooLong;
  return 0;
}

UINT CheckStationPassword(std::u16string_view password) {
  if (!AllUnitsPrintable(password)) return kTextPasswordCharacters;
  if (!LengthInRange(password, 8, 63)) return kTextPasswordLength;
  return 0;
}

std::optional<std::string> BuildStationRecord(const StationSettings& settings) {
  if (settings.ssid.size() >= kSsidWorkBufferSize || !StationReplyFits(settings)) return std::nullopt;
  std::string record = std::string(kSetStationPrefix) + EncodedField(settings.ssid) + std::string(kCrLf) +
                       PasswordField(settings.password) + std::string(kCrLf);
  if (settings.staticAddress) {
    record += "S" + std::string(kCrLf) + AddressFields(settings.address, settings.mask, settings.gateway);
  } else {
    std::string placeholder(kDhcpAddressPlaceholder);
    record += "D" + std::string(kCrLf) + placeholder + std::string(kCrLf) + placeholder + std::string(kCrLf) +
              placeholder + ";";
  }
  return FittingRecord(std::move(record));
}

std::optional<std::string> BuildAccessPointRecord(const AccessPointSettings& settings) {
  std::string record = std::string(kSetAccessPointPrefix) + EncodedField(EncodeWifiName(settings.name)) +
                       std::string(kCrLf) + AuthenticationField(settings) + std::string(kCrLf) +
                       PasswordField(settings.password) + std::string(kCrLf) + "S" + std::string(kCrLf) +
                       AddressFields(settings.address, settings.mask, settings.gateway);
  return FittingRecord(std::move(record));
}

std::string_view ReplyText(std::string_view received) { return received.substr(0, received.find('\0')); }

WifiReply ClassifyReply(std::string_view reply) {
  struct Literal {
    std::string_view text;
    WifiReply reply;
  };
  static constexpr Literal kLiterals[] = {
      {kReplyBusy, WifiReply::Busy},
      {kReplyModeUnsupported, WifiReply::ModeUnsupported},
      {kReplyStationSetSuccess, WifiReply::StationSetSuccess},
      {kReplyStationSetFailure, WifiReply::StationSetFailure},
      {kReplyAccessPointSetSuccess, WifiReply::AccessPointSetSuccess},
      {kReplyAccessPointSetFailure, WifiReply::AccessPointSetFailure},
      {kReplyModuleDisabled, WifiReply::ModuleDisabled},
      {kReplyScanNoAp, WifiReply::ScanNoAp},
      {kReplyScanning, WifiReply::Scanning},
      {kReplyApList, WifiReply::ApList},
      {kReplyStationParam, WifiReply::StationParam},
      {kReplyAccessPointParam, WifiReply::AccessPointParam},
  };
  for (const Literal& literal : kLiterals) {
    if (reply.starts_with(literal.text)) return literal.reply;
  }
  return WifiReply::Other;
}

bool ReplyHasCode(std::string_view reply, std::string_view literal) {
  std::string_view code = literal.substr(0, literal.find(','));
  return reply.starts_with(code) && (reply.size() == code.size() || reply[code.size()] == ',');
}

std::optional<StationParams> ParseStationReply(std::string_view reply) {
  std::vector<std::string> fields;
  SplitReplyFields(reply, fields);
  if (fields.size() < 6) return std::nullopt;
  StationParams params;
  std::u16string firstLine = Utf8ToCString(reply.substr(0, reply.find(kCrLf)));
  if (firstLine.size() > kReplyStationParam.size()) params.ssid = firstLine.substr(kReplyStationParam.size());
  params.password = Utf8ToCString(fields[1]);
  params.mode = Utf8ToCString(fields[2]);
  if (!ParseAddresses(fields, 3, params.address, params.mask, params.gateway)) return std::nullopt;
  return params;
}

std::optional<AccessPointParams> ParseAccessPointReply(std::string_view reply) {
  AccessPointParams params;
  size_t nameEnd = reply.find(kCrLf, kReplyAccessPointParam.size());
  if (nameEnd == std::string_view::npos) return std::nullopt;
  params.name = Utf8ToCString(reply.substr(kReplyAccessPointParam.size(), nameEnd - kReplyAccessPointParam.size()));
  // The rest is in the ANSI code page, which is UTF-8 here.
  std::vector<std::string> fields = SplitAtCrLf(reply.substr(nameEnd + 2, kRecordBufferSize));
  if (fields.size() < 5 || HoldsControlBytes(fields[0])) return std::nullopt;
  params.authField = fields[0];
  params.password = Utf8ToCString(fields[1]);
  if (!ParseAddresses(fields, 2, params.address, params.mask, params.gateway)) return std::nullopt;
  return params;
}

std::vector<ListedNetwork> ParseAccessPointList(std::string_view received) {
  std::vector<ListedNetwork> networks;
  if (received.size() < kReplyApList.size()) return networks;
  for (std::string& line : SplitByCrLf(received.substr(kReplyApList.size()))) {
    // A zero byte ends the name it is in, and no other.
    line.resize(std::min(line.size(), line.find('\0')));
    if (line.empty()) continue;
    std::u16string name = Utf8ToCString(line);
    networks.push_back({std::move(name), std::move(line)});
  }
  return networks;
}

bool SplitReplyFields(std::string_view text, std::vector<std::string>& fields) {
  fields = SplitAtCrLf(text);
  return fields.size() == 6 || fields.size() == 7;
}

std::vector<std::string> SplitBySeparator(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  size_t pos;
  while ((pos = text.find(separator)) != std::string_view::npos && pos > 0) {
    pieces.emplace_back(text.substr(0, pos));
    text.remove_prefix(pos + 1);
  }
  if (!text.empty()) pieces.emplace_back(text);
  return pieces;
}

std::vector<std::string> SplitByCrLf(std::string_view text) {
  std::vector<std::string> lines;
  for (const std::string& line : SplitAtCrLf(text)) lines.emplace_back(WithoutLastCharacters(line, 2));
  return lines;
}

std::u16string Utf8ToCString(std::string_view bytes) { return Utf8ToUtf16(bytes); }
