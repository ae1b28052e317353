/*
 * Repeats the scan command over one channel until a reply settles the outcome or the exchanges run
 * out. Each reply is turned into a step holding a status text and a decision to stop, and the
 * latest text given is the one the result keeps. Only a reply with a list fills in the networks.
 */
#include "wlan/wifi_protocol_scan.h"

#include <optional>

#include "platform/win/clock.h"
#include "wlan/usb_pipe_channel.h"
#include "wlan/wifi_protocol.h"

namespace {

// The text one scan reply leads to, and whether the scan ends with it.
struct ScanStep {
  std::optional<UINT> text;
  bool ends = false;
};

ScanStep StepFor(bool sent, std::string_view reply, int& scanningReplies) {
  if (!sent || reply.empty()) return {kTextCommunicationTimeout, true};
  switch (ClassifyReply(reply)) {
    case WifiReply::Busy: return {kTextPrinterBusy, true};
    case WifiReply::ScanNoAp: return {kTextNoAccessPoint, true};
    case WifiReply::ModuleDisabled: return {kTextModuleUnavailable, true};
    case WifiReply::ModeUnsupported: return {kTextModeUnsupported, true};
    case WifiReply::Scanning:
      // The count spans the whole scan: the 15th such reply still continues, the 16th ends it as a
      // timeout.
      if (++scanningReplies > kScanningRepliesAllowed) return {kTextCommunicationTimeout, true};
      return {kTextSearchingWlan, false};
    case WifiReply::ApList: return {kTextDeviceConnected, true};
    // An unrecognised reply uses up an exchange but leaves the earlier text standing.
    default: return {std::nullopt, false};
  }
}

}  // namespace

UINT ScanMessageText(const ScanResult& result) {
  // An empty list still counts as filled, since the flag records that a list reply came, not that
  // it named a network.
  return result.listFilled ? kTextListRefreshed : kTextModuleUnavailable;
}

ScanResult RunAccessPointScan(const WCHAR* vid, const WCHAR* pid) {
  ScanResult result;
  UsbPipeChannel channel;
  // Without a printer the result keeps its defaults, with text id 0 and no networks.
  if (!OpenPrinterChannel(channel, vid, pid)) return result;
  result.printerFound = true;
  result.currentText = kTextSearchingWlan;
  std::vector<BYTE> buffer(kScanReplySize);
  int scanningReplies = 0;
  bool ended = false;
  for (int exchange = 0; exchange < kScanExchanges && !ended; ++exchange) {
    std::string_view received;
    bool sent = ExchangeRecord(channel, kAccessPointScanRecord, buffer, kScanReplySize, received);
    std::string_view reply = ReplyText(received);
    ScanStep step = StepFor(sent, reply, scanningReplies);
    if (step.text) result.currentText = *step.text;
    // Refusals and timeouts end the scan too, so the kind of reply is checked again before
    // parsing.
    if (step.ends && ClassifyReply(reply) == WifiReply::ApList) {
      // The list is parsed from the received bytes themselves, not from the text ReplyText made of
      // them.
      result.networks = ParseAccessPointList(received);
      result.listFilled = true;
    }
    ended = step.ends;
    Sleep(kScanPauseMs);
  }
  return result;
}
