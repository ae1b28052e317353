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
// The two queries read at most this many bytes of their reply.
constexpr DWORD kQueryReplySize = 255;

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

// The record's code for a selection of the authentication list.
BYTE AuthenticationCode(int selection);
// The item of a list of `listItems` items whose code the printer's
// authentication field names ("0", "6", and "4" or "2" where the list has a
// third and a fourth item); nullopt for any other field, which no item may
// stand for: read as one, a set would send another code back.
std::optional<int> AuthenticationSelection(std::string_view field, int listItems);

// SSIDs and access-point names travel as UTF-8: the printer lists the
// networks it sees and reports its own settings in UTF-8, and a name must
// reach it as the same bytes to name the same network.
std::string EncodeWifiName(std::u16string_view name);
// "?" would read as a query and ";" ends a record: they travel as 0x01, 0x02.
void SubstituteRecordBytes(std::string& field);
std::string FormatAddress(const IpAddress& address);

// An address of the printer's settings. The dialog shows and edits it as
// four parts; an address field the printer reported that is not four
// numbers of 0 to 255 is kept as the printer's own text instead, and a set
// sends that text back as it came: read as parts it would wrap into another
// address.
struct WifiAddress {
  WifiAddress() = default;
  WifiAddress(const IpAddress& address) : parts(address) {}  // NOLINT: an address converts implicitly
  static WifiAddress AsReported(std::string text);

  std::optional<IpAddress> parts = IpAddress{};
  std::string reportedText;
  bool operator==(const WifiAddress&) const = default;
};
// The dotted parts, or the printer's own text.
std::string AddressText(const WifiAddress& address);

// Input checks of the set command: 0 when accepted, else the text id to show.
UINT CheckAccessPointName(std::u16string_view name);
UINT CheckAccessPointPassword(std::u16string_view password, int authSelection);
UINT CheckStationPassword(std::u16string_view password);

struct StationSettings {
  // The network's name in the bytes the printer listed it with: a network
  // named in a legacy code page is that network only in those bytes.
  std::string ssid;
  std::u16string password;
  bool staticAddress = false;
  WifiAddress address;
  WifiAddress mask;
  WifiAddress gateway;
};

struct AccessPointSettings {
  std::u16string name;
  int authSelection = kAuthSelectionOpen;
  std::u16string password;
  WifiAddress address;
  WifiAddress mask;
  WifiAddress gateway;
  // The printer's own authentication field, sent in place of the
  // selection's code while the list shows it as an item of its own.
  std::optional<std::string> reportedAuth;
};

// The set records; nullopt when the record would not fit its buffer, or
// when the station query's reply that would carry the setting back would not
// fit the bytes that query reads (only a long SSID can make it so once the
// checks above have passed).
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

// The reply's text in the bytes received: it ends at their first zero byte
// or at their end, whichever comes first.
std::string_view ReplyText(std::string_view received);
// Which literal the reply begins with; data may follow the literal.
WifiReply ClassifyReply(std::string_view reply);
// Whether the reply begins with the code of the literal (the number before
// its first comma), as a refusal cut short still does.
bool ReplyHasCode(std::string_view reply, std::string_view literal);

struct StationParams {
  std::u16string ssid;
  std::u16string password;
  std::u16string mode;  // "S" or "D" as the printer reports it; anything else is left alone
  WifiAddress address;
  WifiAddress mask;
  WifiAddress gateway;
};

struct AccessPointParams {
  std::u16string name;
  std::string authField;  // the authentication code's field as the printer sent it
  std::u16string password;
  WifiAddress address;
  WifiAddress mask;
  WifiAddress gateway;
};

// A network of the scan list: its name to show, and its bytes as listed.
struct ListedNetwork {
  std::u16string name;
  std::string bytes;
  bool operator==(const ListedNetwork&) const = default;
};

// nullopt when the reply lacks a field or an address lacks a part: a reply
// that is not all there is a failed exchange, not data.
std::optional<StationParams> ParseStationReply(std::string_view reply);
std::optional<AccessPointParams> ParseAccessPointReply(std::string_view reply);
// The networks of a "8012,Wifi ServerApList;" reply, in reply order, from
// all the bytes received: a zero byte ends only the name it is in.
std::vector<ListedNetwork> ParseAccessPointList(std::string_view received);

// String helpers of the reply parsers, over the reply's bytes.
// Fields at each CR LF; text after the last CR LF is not a field. True with 6 or 7 fields.
bool SplitReplyFields(std::string_view text, std::vector<std::string>& fields);
std::vector<std::string> SplitBySeparator(std::string_view text, char separator);
// Lines at each CR LF, each without its CR LF and the two characters (UTF-8
// sequences, or bytes that begin none) before it.
std::vector<std::string> SplitByCrLf(std::string_view text);
std::u16string Utf8ToCString(std::string_view bytes);
