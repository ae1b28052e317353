/*
 * Joins the USB channel and the record parsers into complete exchanges. A query finds the printer,
 * sends its record, reads one reply, sorts out refusals and only then parses the fields. Both
 * queries share one template and differ in record, result type and parser. Finding the printer and
 * exchanging a record are also offered separately, for callers that judge replies in their own
 * way.
 */
#include "wlan/wifi_protocol.h"

#include <algorithm>

#include "wlan/usb_pipe_channel.h"

namespace {

bool SendRecord(UsbPipeChannel& channel, std::string_view record) {
  if (!OpenUsbPipes(channel, kPipeWrite)) return false;
  bool written = WriteUsbPipe(channel, reinterpret_cast<const BYTE*>(record.data()), static_cast<DWORD>(record.size()));
  // Closed whether or not the write succeeded, and before the reply is read through the other
  // pipe.
  CloseUsbPipe(channel.writeHandle);
  return written;
}

// The reason a query's reply gives for failing; 0 when it is to be parsed.
UINT QueryRefusal(bool sent, std::string_view reply) {
  // A record that did not go out and a printer that stayed silent give the same text.
  if (!sent || reply.empty()) return kTextCommunicationTimeout;
  switch (ClassifyReply(reply)) {
    case WifiReply::Busy: return kTextPrinterBusy;
    case WifiReply::ModeUnsupported: return kTextModeUnsupported;
    // Other kinds of reply pass on to the parser, which has the last word on them.
    default: return 0;
  }
}

// Runs one query and hands a reply that is not a refusal to parse, which
// fills the result and answers whether the reply held all its fields.
template <class Result, class Parse>
Result RunQuery(const WCHAR* vid, const WCHAR* pid, std::string_view record, Parse parse) {
  Result result;
  UsbPipeChannel channel;
  if (!OpenPrinterChannel(channel, vid, pid)) {
    result.status = ExchangeStatus::PrinterNotFound;
    return result;
  }
  std::vector<BYTE> buffer(kQueryReplySize);
  std::string_view received;
  bool sent = ExchangeRecord(channel, record, buffer, kQueryReplySize, received);
  std::string_view reply = ReplyText(received);
  result.reason = QueryRefusal(sent, reply);
  // Parsing runs only when there was no refusal. A reply lacking fields gets the timeout text, and
  // the result's params keep their defaults.
  if (!result.reason && !parse(reply, result)) result.reason = kTextCommunicationTimeout;
  result.status = result.reason ? ExchangeStatus::Failed : ExchangeStatus::Done;
  return result;
}

}  // namespace

bool OpenPrinterChannel(UsbPipeChannel& channel, const WCHAR* vid, const WCHAR* pid) {
  // This overwrites the handles without closing them, so a channel passed in again must have its
  // pipes closed already.
  channel = UsbPipeChannel{};
  channel.deviceFound = FindUsbPrinter(channel, vid, pid) ? TRUE : FALSE;
  return channel.deviceFound;
}

bool ExchangeRecord(UsbPipeChannel& channel, std::string_view record, std::vector<BYTE>& buffer, DWORD limit,
                    std::string_view& received) {
  received = {};
  if (!SendRecord(channel, record)) return false;
  std::fill(buffer.begin(), buffer.end(), BYTE{0});
  // The smaller bound wins: a limit of 200 with a buffer of 255 reads at most 200 bytes.
  DWORD count = ReadUsbReply(channel, buffer.data(), std::min<DWORD>(limit, static_cast<DWORD>(buffer.size())));
  // The view points into the caller's buffer and holds only until that buffer is used for another
  // exchange, resized or destroyed.
  received = std::string_view(reinterpret_cast<const char*>(buffer.data()), count);
  return true;
}

StationQueryResult QueryStation(const WCHAR* vid, const WCHAR* pid) {
  return RunQuery<StationQueryResult>(vid, pid, kStationQueryRecord, [](std::string_view reply, auto& result) {
    auto params = ParseStationReply(reply);
    if (params) result.params = std::move(*params);
    return params.has_value();
  });
}

AccessPointQueryResult QueryAccessPoint(const WCHAR* vid, const WCHAR* pid) {
  return RunQuery<AccessPointQueryResult>(vid, pid, kAccessPointQueryRecord, [](std::string_view reply, auto& result) {
    auto params = ParseAccessPointReply(reply);
    if (params) result.params = std::move(*params);
    return params.has_value();
  });
}
