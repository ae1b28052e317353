#include "wlan/wifi_protocol_set.h"

#include <string>
#include <vector>

#include "wlan/result_store.h"
#include "wlan/usb_pipe_channel.h"
#include "wlan/wifi_protocol.h"

namespace {

struct SetReplies {
  std::string_view success;
  std::string_view failure;
  bool station;
};

constexpr SetReplies kStationReplies = {kReplyStationSetSuccess, kReplyStationSetFailure, true};
constexpr SetReplies kAccessPointReplies = {kReplyAccessPointSetSuccess, kReplyAccessPointSetFailure, false};

SetResult Failure(UINT reason) { return {SetStatus::Failed, kTextSetFailure, reason}; }

// Sends the record and judges the reply. A refusal is known by its code, so
// that one cut short is still a refusal. Only an explicit success literal
// records the address in win.ini; any reply that is not a refusal counts as
// success and writes the result file.
SetResult SendSetRecord(UsbPipeChannel& channel, const std::string& record, const SetReplies& replies,
                        const std::string& controlAddress, const std::string& recordAddress) {
  std::vector<BYTE> buffer(kRecordBufferSize);
  std::string_view received;
  if (!ExchangeRecord(channel, record, buffer, kSetReplyLimit, received)) return Failure(0);
  std::string_view reply = ReplyText(received);
  if (reply.empty()) return Failure(kTextCommunicationTimeout);
  if (ReplyHasCode(reply, kReplyBusy)) return Failure(kTextPrinterBusy);
  if (ReplyHasCode(reply, replies.failure)) return Failure(kTextParameterError);
  if (ReplyHasCode(reply, kReplyModeUnsupported)) return Failure(kTextModeUnsupported);
  if (reply.starts_with(replies.success)) StorePortInUse(replies.station, controlAddress);
  WriteResultFile(recordAddress);
  return {SetStatus::Succeeded, kTextSetSuccess, 0};
}

SetResult Refused(UINT text) { return {SetStatus::Refused, text, 0}; }

}  // namespace

SetResult SetStationParams(const WCHAR* vid, const WCHAR* pid, const StationSettings& settings) {
  UsbPipeChannel channel;
  if (!OpenPrinterChannel(channel, vid, pid)) return {SetStatus::PrinterNotFound, kTextPrinterNotConnected, 0};
  if (UINT refusal = CheckStationPassword(settings.password)) return Refused(refusal);
  // After a scan that found nothing there is no network to join.
  if (settings.ssid.empty()) return Refused(kTextNoAccessPoint);
  std::optional<std::string> record = BuildStationRecord(settings);
  if (!record) return Refused(kTextNameTooLong);
  std::string address = AddressText(settings.address);
  return SendSetRecord(channel, *record, kStationReplies, address, settings.staticAddress ? address : std::string());
}

SetResult SetAccessPointParams(const WCHAR* vid, const WCHAR* pid, const AccessPointSettings& settings) {
  UsbPipeChannel channel;
  if (!OpenPrinterChannel(channel, vid, pid)) return {SetStatus::PrinterNotFound, kTextPrinterNotConnected, 0};
  if (UINT refusal = CheckAccessPointName(settings.name)) return Refused(refusal);
  if (UINT refusal = CheckAccessPointPassword(settings.password, settings.authSelection)) return Refused(refusal);
  std::optional<std::string> record = BuildAccessPointRecord(settings);
  if (!record) return Refused(kTextNameLength);
  std::string address = AddressText(settings.address);
  return SendSetRecord(channel, *record, kAccessPointReplies, address, address);
}
