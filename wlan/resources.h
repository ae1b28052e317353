// Ids of the WLAN tool's resources: templates, icon, strings and the
// controls of the main dialog.
#pragma once

#include <string_view>

#include "platform/win/types.h"

constexpr UINT IDD_ABOUTBOX = 100;
constexpr UINT IDD_RADIO_WIZARD_DIALOG = 102;
constexpr UINT IDR_MAINFRAME = 129;
// System-menu commands 16 to 31 open the About box.
constexpr UINT IDM_ABOUTBOX = 0x0010;

// Strings beyond those the Wi-Fi exchanges decide on (wifi_records.h).
enum WlanTextId : UINT {
  kTextAboutItem = 101,
  kTextNoNetworkDriver = 102,
  kTextWelcome = 119,
  kTextNoDevice = 127,
  kTextLanguageNotStored = 129,
};

enum MainDialogControl : int {
  kOkButton = 1,
  kCancelButton = 2,
  kSetButton = 3,
  kHiddenRefreshButton = 4,
  kRefreshButton = 5,
  kAddressCtrl = 1003,
  kMaskCtrl = 1004,
  kGatewayCtrl = 1005,
  kAddressLabel = 1007,
  kMaskLabel = 1008,
  kGatewayLabel = 1009,
  kStatusLine = 1010,
  kNetworkLabel = 1011,
  kCurrentAddressLine = 1012,
  kCurrentMaskLine = 1013,
  kCurrentGatewayLine = 1014,
  kModelLabel = 1015,
  kDriverAddressCtrl = 1016,
  kPasswordLabel = 1018,
  kNameEdit = 1019,
  kPasswordEdit = 1020,
  kAuthLabel = 1021,
  kEncryptionLabel = 1022,
  kConfiguredEdit = 1023,
  kAuthList = 1024,
  kEncryptionList = 1025,
  kClientRadio = 1026,
  kHotspotRadio = 1027,
  kDhcpRadio = 1028,
  kStaticRadio = 1029,
  kShowPasswordCheck = 1030,
  kLanguageList = 1032,
  kAccessPointList = 1034,
  kConfiguredLabel = 1035,
  kModelList = 1036,
  kNoModeRadio = 1038,
};

// The tool's own resources (the Chinese dialog and string table) as
// resource text; built in from the Chinese library's source.
std::string_view BuiltInResourceText();
