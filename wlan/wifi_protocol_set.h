// The set command: checks the dialog's input, sends the station or the
// access-point record and turns the reply into success or a reason.
#pragma once

#include "platform/win/types.h"
#include "wlan/wifi_records.h"

enum class SetStatus {
  PrinterNotFound,  // text 117; nothing was sent
  Refused,          // text holds the input check's message; nothing was sent
  Succeeded,        // text 114
  Failed,           // text 115; reason holds the reason text (0: none)
};

struct SetResult {
  SetStatus status = SetStatus::Failed;
  UINT text = 0;
  UINT reason = 0;
};

// Both store the result (win.ini key and result file) as the outcome asks.
SetResult SetStationParams(const WCHAR* vid, const WCHAR* pid, const StationSettings& settings);
SetResult SetAccessPointParams(const WCHAR* vid, const WCHAR* pid, const AccessPointSettings& settings);
