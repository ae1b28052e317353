// Replies of the printer's Wi-Fi commands as they arrive on the pipe: any
// bytes, cut at any length.
#include <cstdint>
#include <string_view>

#include "wlan/wifi_records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view received(reinterpret_cast<const char*>(data), size);
  const std::string_view reply = ReplyText(received);
  ClassifyReply(reply);
  ReplyHasCode(reply, kReplyStationSetFailure);
  ParseStationReply(reply);
  ParseAccessPointReply(reply);
  ParseAccessPointList(received);
  return 0;
}
