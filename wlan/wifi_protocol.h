// The printer's Wi-Fi exchanges over the USB channel: the two queries, the
// access-point scan and the two set commands. Each returns what the dialog
// shows; the dialog owns the controls and the message boxes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/win/types.h"
#include "wlan/wifi_records.h"

struct UsbPipeChannel;

// Reply buffers: the queries read at most kQueryReplySize bytes (255), the
// scan 12,750 and a set command 200 (into a buffer of 255).
constexpr DWORD kScanReplySize = 12750;
constexpr DWORD kSetReplyLimit = 200;

enum class ExchangeStatus {
  PrinterNotFound,  // text 117
  Failed,           // reason holds the text id
  Done,
};

// Sends a record and reads one reply into the buffer (cleared first, at most
// `limit` bytes). False when the record did not go out; otherwise the bytes
// received, none when no reply arrived (its text: ReplyText).
bool ExchangeRecord(UsbPipeChannel& channel, std::string_view record, std::vector<BYTE>& buffer,
                    DWORD limit, std::string_view& received);

// A fresh channel for one exchange, found by the model's USB ids.
bool OpenPrinterChannel(UsbPipeChannel& channel, const WCHAR* vid, const WCHAR* pid);

struct StationQueryResult {
  ExchangeStatus status = ExchangeStatus::Failed;
  UINT reason = 0;
  StationParams params;
};

struct AccessPointQueryResult {
  ExchangeStatus status = ExchangeStatus::Failed;
  UINT reason = 0;
  AccessPointParams params;
};

// "CheckwifiSTA?" and "CheckwifiAP?". A reply that is not busy or
// mode-unsupported is parsed; one too short to parse fails with text 113.
StationQueryResult QueryStation(const WCHAR* vid, const WCHAR* pid);
AccessPointQueryResult QueryAccessPoint(const WCHAR* vid, const WCHAR* pid);
