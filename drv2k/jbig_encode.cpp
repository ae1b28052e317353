/*
 * Runs the JBIG library over one bi-level plane and hands its output blocks to the caller's sink.
 */
#include "drv2k/jbig_encode.h"

#include "drv2k/jbig_kit.h"

namespace {

void ForwardBlock(unsigned char* start, size_t len, void* sink) {
  (*static_cast<const JbigSink*>(sink))(start, len);
}

}  // namespace

BOOL EncodeJbig(const BYTE* bits, LONG width, LONG height, const JbigSink& sink) {
  if (width <= 0 || height <= 0) return FALSE;
  // Rounded up to whole 32-bit words: a width of 33 becomes 64, while 32 stays 32.
  const unsigned long paddedWidth = (static_cast<unsigned long>(width) + 31) / 32 * 32;
  // The library reads the plane without changing it; its interface is not const.
  unsigned char* planes[1] = {const_cast<BYTE*>(bits)};
  jbg_enc_state state;
  jbg_enc_init(&state, paddedWidth, static_cast<unsigned long>(height), 1, planes, ForwardBlock,
               const_cast<JbigSink*>(&sink));
  jbg_enc_out(&state);
  jbg_enc_free(&state);
  return TRUE;
}
