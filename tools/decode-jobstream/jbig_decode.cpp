#include "tools/decode-jobstream/jbig_decode.h"

#include "drv2k/jbig_kit.h"

namespace {

// Larger than any page of any paper at the highest resolution; keeps a damaged
// header from asking for gigabytes.
constexpr unsigned long kMaxSide = 32768;

class DecoderState {
 public:
  DecoderState() {
    jbg_dec_init(&state_);
    jbg_dec_maxsize(&state_, kMaxSide, kMaxSide);
  }
  ~DecoderState() { jbg_dec_free(&state_); }
  DecoderState(const DecoderState&) = delete;
  DecoderState& operator=(const DecoderState&) = delete;
  jbg_dec_state* get() { return &state_; }

 private:
  jbg_dec_state state_;
};

DecodedJbig Failure(std::string message) { return DecodedJbig{false, std::move(message), {}}; }

}  // namespace

DecodedJbig DecodeJbig(std::span<const uint8_t> bytes) {
  // The decoder's interface takes a writable buffer.
  std::vector<uint8_t> input(bytes.begin(), bytes.end());
  DecoderState state;
  size_t used = 0;
  const int result = jbg_dec_in(state.get(), input.data(), input.size(), &used);
  if (result == JBG_EAGAIN) return Failure("JBIG data ends before the image is complete");
  if (result != JBG_EOK) return Failure(std::string("JBIG data is malformed: ") + jbg_strerror(result));
  if (jbg_dec_getplanes(state.get()) != 1) return Failure("JBIG image has more than one plane");
  if (used != input.size()) {
    return Failure("JBIG image is followed by " + std::to_string(input.size() - used) + " more bytes");
  }
  DecodedJbig decoded{true, {}, {}};
  decoded.image.width = jbg_dec_getwidth(state.get());
  decoded.image.height = jbg_dec_getheight(state.get());
  const uint8_t* plane = jbg_dec_getimage(state.get(), 0);
  decoded.image.bits.assign(plane, plane + jbg_dec_getsize(state.get()));
  return decoded;
}
