#include "wlan/wifi_records.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/win/strings.h"

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::u16string_view kCrLfW = u"\r\n";

// The dialog accepts only these units in names and passwords.
bool AllUnitsPrintable(std::u16string_view text) {
  return std::all_of(text.begin(), text.end(), [](char16_t u) { return u >= 0x20 && u <= 0x7A; });
}

bool LengthInRange(std::u16string_view text, size_t low, size_t high) {
  return text.size() >= low && text.size() <= high;
}

// Leading decimal digits after optional blanks and sign, as the C runtime's
// integer conversion reads them; 0 when there are none.
int ParseDecimal(std::u16string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  long value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9' && value < 100000000; ++i) {
    value = value * 10 + (text[i] - u'0');
  }
  return static_cast<int>(negative ? -value : value);
}

// Four dot-separated numbers, each kept as one byte; nullopt when a part is missing.
std::optional<IpAddress> ParseAddress(std::u16string_view text) {
  std::vector<std::u16string> pieces = SplitBySeparator(text, u'.');
  if (pieces.size() < 4) return std::nullopt;
  IpAddress address{};
  for (size_t i = 0; i < address.size(); ++i) address[i] = static_cast<BYTE>(ParseDecimal(pieces[i]));
  return address;
}

// Address, mask and gateway from three consecutive fields.
bool ParseAddresses(const std::vector<std::u16string>& fields, size_t first, IpAddress& address,
                    IpAddress& mask, IpAddress& gateway) {
  std::array<IpAddress*, 3> targets = {&address, &mask, &gateway};
  for (size_t i = 0; i < targets.size(); ++i) {
    std::optional<IpAddress> parsed = ParseAddress(fields[first + i]);
    if (!parsed) return false;
    *targets[i] = *parsed;
  }
  return true;
}

std::vector<std::u16string> SplitAtCrLf(std::u16string_view text) {
  std::vector<std::u16string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find(kCrLfW, start)) != std::u16string_view::npos; start = end + 2) {
    lines.emplace_back(text.substr(start, end - start));
  }
  return lines;
}

std::string EncodedField(std::string bytes) {
  SubstituteRecordBytes(bytes);
  return bytes;
}

// The password travels in the ANSI code page, which is UTF-8 here.
std::string PasswordField(std::u16string_view password) {
  return EncodedField(Utf16ToUtf8(password));
}

std::string AddressFields(const IpAddress& address, const IpAddress& mask, const IpAddress& gateway) {
  return FormatAddress(address) + std::string(kCrLf) + FormatAddress(mask) + std::string(kCrLf) +
         FormatAddress(gateway) + ";";
}

std::optional<std::string> FittingRecord(std::string record) {
  if (record.size() > kRecordBufferSize) return std::nullopt;
  return record;
}

}  // namespace

BYTE AuthenticationCode(int selection) {
  return static_cast<BYTE>((((8 - 2 * selection) % 8) + 8) % 8);
}

int AuthenticationSelection(int code) { return (code >> 2) & 1; }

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
  std::string ssid = EncodedField(EncodeWifiName(settings.ssid));
  if (ssid.size() >= kSsidWorkBufferSize) return std::nullopt;
  std::string record = std::string(kSetStationPrefix) + ssid + std::string(kCrLf) +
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
                       std::string(kCrLf);
  record += static_cast<char>('0' + AuthenticationCode(settings.authSelection));
  record += std::string(kCrLf) + PasswordField(settings.password) + std::string(kCrLf) + "S" +
            std::string(kCrLf) + AddressFields(settings.address, settings.mask, settings.gateway);
  return FittingRecord(std::move(record));
}

std::string_view ReplyText(const BYTE* buffer, size_t received) {
  const BYTE* end = std::find(buffer, buffer + received, BYTE{0});
  return std::string_view(reinterpret_cast<const char*>(buffer), static_cast<size_t>(end - buffer));
}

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
  std::vector<std::u16string> fields;
  SplitReplyFields(Utf8ToCString(reply), fields);
  if (fields.size() < 6) return std::nullopt;
  StationParams params;
  std::u16string firstLine = Utf8ToCString(reply.substr(0, reply.find(kCrLf)));
  if (firstLine.size() > kReplyStationParam.size()) params.ssid = firstLine.substr(kReplyStationParam.size());
  params.password = fields[1];
  params.mode = fields[2];
  if (!ParseAddresses(fields, 3, params.address, params.mask, params.gateway)) return std::nullopt;
  return params;
}

std::optional<AccessPointParams> ParseAccessPointReply(std::string_view reply) {
  AccessPointParams params;
  size_t nameEnd = reply.find(kCrLf, kReplyAccessPointParam.size());
  if (nameEnd == std::string_view::npos) return std::nullopt;
  params.name = Utf8ToCString(reply.substr(kReplyAccessPointParam.size(), nameEnd - kReplyAccessPointParam.size()));
  // The rest is in the ANSI code page, which is UTF-8 here.
  std::vector<std::u16string> fields = SplitAtCrLf(Utf8ToCString(reply.substr(nameEnd + 2, kRecordBufferSize)));
  if (fields.size() < 5) return std::nullopt;
  params.authCode = ParseDecimal(fields[0]);
  params.password = fields[1];
  if (!ParseAddresses(fields, 2, params.address, params.mask, params.gateway)) return std::nullopt;
  return params;
}

std::vector<std::u16string> ParseAccessPointList(std::string_view reply) {
  std::u16string text = Utf8ToCString(reply);
  std::vector<std::u16string> names;
  if (text.size() < kReplyApList.size()) return names;
  for (std::u16string& line : SplitByCrLf(std::u16string_view(text).substr(kReplyApList.size()))) {
    if (!line.empty()) names.push_back(std::move(line));
  }
  return names;
}

bool SplitReplyFields(std::u16string_view text, std::vector<std::u16string>& fields) {
  fields = SplitAtCrLf(text);
  return fields.size() == 6 || fields.size() == 7;
}

std::vector<std::u16string> SplitBySeparator(std::u16string_view text, char16_t separator) {
  std::vector<std::u16string> pieces;
  size_t pos;
  while ((pos = text.find(separator)) != std::u16string_view::npos && pos > 0) {
    pieces.emplace_back(text.substr(0, pos));
    text.remove_prefix(pos + 1);
  }
  if (!text.empty()) pieces.emplace_back(text);
  return pieces;
}

std::vector<std::u16string> SplitByCrLf(std::u16string_view text) {
  std::vector<std::u16string> lines = SplitAtCrLf(text);
  for (std::u16string& line : lines) line.resize(line.size() < 2 ? 0 : line.size() - 2);
  return lines;
}

std::u16string Utf8ToCString(std::string_view bytes) { return Utf8ToUtf16(bytes); }

