// Byte records of the printer's Wi-Fi commands and the parsing of its replies.
// Nothing here touches a control or a device, so the records can be checked
// byte for byte on their own.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/types.h"

// The commands are built in a buffer of this size; a record that would not
// fit is refused rather than cut.
constexpr size_t kRecordBufferSize = 255;
// The SSID is encoded into a work buffer of this size (terminator included).
constexpr size_t kSsidWorkBufferSize = 200;

inline constexpr std::string_view kStationQueryRecord = "CheckwifiSTA?";
inline constexpr std::string_view kAccessPointQueryRecord = "CheckwifiAP?";
inline constexpr std::string_view kAccessPointScanRecord = "Checkwifiserver?";
inline constexpr std::string_view kSetStationPrefix = "SetwifiSTA=";
inline constexpr std::string_view kSetAccessPointPrefix = "SetwifiAP=";
// Sent in place of the addresses of a station that takes them from DHCP.
inline constexpr std::string_view kDhcpAddressPlaceholder = "1.2.3.4";

inline constexpr std::string_view kReplyBusy = "1001,Busy,Printing;";
inline constexpr std::string_view kReplyModeUnsupported = "8001,Error,Current Wifi Mode Unsupported;";
inline constexpr std::string_view kReplyStationSetSuccess = "8002,OK,Set Wifi Sta Param Success;";
inline constexpr std::string_view kReplyStationSetFailure = "8003,Error,Set Wifi Sta Param Failure;";
inline constexpr std::string_view kReplyAccessPointSetSuccess = "8004,OK,Set Wifi P2P Param Success;";
inline constexpr std::string_view kReplyAccessPointSetFailure = "8005,Error,Set Wifi P2P Param Failure;";
inline constexpr std::string_view kReplyModuleDisabled = "8009,Error,Wifi Modul Disabled;";
inline constexpr std::string_view kReplyScanNoAp = "8010,Wifi Scan noap;";
inline constexpr std::string_view kReplyScanning = "8011,Wifi Scaning AP;";
inline constexpr std::string_view kReplyApList = "8012,Wifi ServerApList;";
inline constexpr std::string_view kReplyStationParam = "8013,Wifi Sta Param;";
inline constexpr std::string_view kReplyAccessPointParam = "8014,Wifi P2P Param;";

// Ids of the tool's string table that the exchanges decide on.
enum WifiTextId : UINT {
  kTextPasswordCharacters = 103,
  kTextNameLength = 104,
  kTextPasswordLength = 105,
  kTextPasswordTooLong = 106,
  kTextCurrentAddress = 107,
  kTextCurrentMask = 108,
  kTextCurrentGateway = 109,
  kTextPrinterBusy = 110,
  kTextParameterError = 111,
  kTextModeUnsupported = 112,
  kTextCommunicationTimeout = 113,
  kTextSetSuccess = 114,
  kTextSetFailure = 115,
  kTextDeviceConnected = 116,
  kTextPrinterNotConnected = 117,
  kTextNameTooLong = 118,
  kTextNoAccessPoint = 120,
  kTextModuleUnavailable = 121,
  kTextListRefreshed = 123,
  kTextNoPrinterDevice = 124,
  kTextAvailableWlans = 125,
  kTextSearchingWlan = 126,
  kTextNameCharacters = 128,
};

using IpAddress = std::array<BYTE, 4>;

// Authentication list indexes: "OPEN" and "WPA2PSK_AES" are the built-in items.
constexpr int kAuthSelectionOpen = 0;
constexpr int kAuthSelectionWpa2 = 1;

// The record's code for a selection of the authentication list, and back.
BYTE AuthenticationCode(int selection);
int AuthenticationSelection(int code);

// SSIDs and access-point names travel as UTF-8: the printer lists the
// networks it sees and reports its own settings in UTF-8, and a name must
// reach it as the same bytes to name the same network.
std::string EncodeWifiName(std::u16string_view name);
// "?" would read as a query and ";" ends a record: they travel as 0x01, 0x02.
void SubstituteRecordBytes(std::string& field);
std::string FormatAddress(const IpAddress& address);

// Input checks of the set command: 0 when accepted, else the text id to show.
UINT CheckAccessPointName(std::u16string_view name);
UINT CheckAccessPointPassword(std::u16string_view password, int authSelection);
UINT CheckStationPassword(std::u16string_view password);

struct StationSettings {
  std::u16string ssid;
  std::u16string password;
  bool staticAddress = false;
  IpAddress address{};
  IpAddress mask{};
  IpAddress gateway{};
};

struct AccessPointSettings {
  std::u16string name;
  int authSelection = kAuthSelectionOpen;
  std::u16string password;
  IpAddress address{};
  IpAddress mask{};
  IpAddress gateway{};
};

// The set records; nullopt when the record would not fit its buffer (only a
// long SSID can make it so once the checks above have passed).
std::optional<std::string> BuildStationRecord(const StationSettings& settings);
std::optional<std::string> BuildAccessPointRecord(const AccessPointSettings& settings);

enum class WifiReply {
  Busy,
  ModeUnsupported,
  StationSetSuccess,
  StationSetFailure,
  AccessPointSetSuccess,
  AccessPointSetFailure,
  ModuleDisabled,
  ScanNoAp,
  Scanning,
  ApList,
  StationParam,
  AccessPointParam,
  Other,
};

// The reply as received: it ends at its first zero byte or at the end of
// the bytes that arrived, whichever comes first.
std::string_view ReplyText(const BYTE* buffer, size_t received);
// Which literal the reply begins with; data may follow the literal.
WifiReply ClassifyReply(std::string_view reply);
// Whether the reply begins with the code of the literal (the number before
// its first comma), as a refusal cut short still does.
bool ReplyHasCode(std::string_view reply, std::string_view literal);

struct StationParams {
  std::u16string ssid;
  std::u16string password;
  std::u16string mode;  // "S" or "D" as the printer reports it; anything else is left alone
  IpAddress address{};
  IpAddress mask{};
  IpAddress gateway{};
};

struct AccessPointParams {
  std::u16string name;
  int authCode = 0;
  std::u16string password;
  IpAddress address{};
  IpAddress mask{};
  IpAddress gateway{};
};

// nullopt when the reply lacks a field or an address lacks a part: a reply
// that is not all there is a failed exchange, not data.
std::optional<StationParams> ParseStationReply(std::string_view reply);
std::optional<AccessPointParams> ParseAccessPointReply(std::string_view reply);
// The network names of a "8012,Wifi ServerApList;" reply, in reply order.
std::vector<std::u16string> ParseAccessPointList(std::string_view reply);

// String helpers of the reply parsers.
// Fields at each CR LF; text after the last CR LF is not a field. True with 6 or 7 fields.
bool SplitReplyFields(std::u16string_view text, std::vector<std::u16string>& fields);
std::vector<std::u16string> SplitBySeparator(std::u16string_view text, char16_t separator);
// Lines at each CR LF, each without its CR LF and the two characters before it.
std::vector<std::u16string> SplitByCrLf(std::u16string_view text);
std::u16string Utf8ToCString(std::string_view bytes);
