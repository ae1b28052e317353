// The access-point scan: "Checkwifiserver?" until the printer sends its list
// or gives up, with a one-second pause after every exchange.
#pragma once

#include <string>
#include <vector>

#include "platform/win/types.h"
#include "wlan/wifi_records.h"

constexpr int kScanExchanges = 26;
constexpr int kScanningRepliesAllowed = 15;
constexpr DWORD kScanPauseMs = 1000;

struct ScanResult {
  bool printerFound = false;
  bool listFilled = false;
  // Text id for the status line after the scan (126 when no reply decided).
  UINT currentText = 0;
  // The networks, in reply order; the dialog selects the first.
  std::vector<ListedNetwork> networks;
};

// Message box after a scan: 123 when the list was filled, otherwise 121.
UINT ScanMessageText(const ScanResult& result);

ScanResult RunAccessPointScan(const WCHAR* vid, const WCHAR* pid);
