// A page's raster as the printer receives it: one JBIG image entity.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "tools/decode-jobstream/jbig_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const DecodedJbig decoded = DecodeJbig(std::span<const uint8_t>(data, size));
  if (decoded.ok == !decoded.error.empty()) abort();
  if (decoded.ok && decoded.image.bits.size() != decoded.image.RowBytes() * decoded.image.height) abort();
  return 0;
}
