// Replies of the printer's Wi-Fi commands as they arrive on the pipe: any
// bytes, cut at any length.
#include <cstdint>
#include <string_view>

#include "wlan/wifi_records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view reply = ReplyText(data, size);
  ClassifyReply(reply);
  ReplyHasCode(reply, kReplyStationSetFailure);
  ParseStationReply(reply);
  ParseAccessPointReply(reply);
  ParseAccessPointList(reply);
  return 0;
}
