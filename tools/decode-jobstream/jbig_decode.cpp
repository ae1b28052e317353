#include "tools/decode-jobstream/jbig_decode.h"

#include <optional>

// The library's header carries no C++ linkage of its own.
extern "C" {
#include <jbig.h>
}

namespace {

// Larger than any page of any paper at the highest resolution; keeps a damaged
// header from asking for gigabytes.
constexpr unsigned long kMaxSide = 32768;

class DecoderState {
 public:
  DecoderState() { jbg_dec_init(&state_); }
  ~DecoderState() { jbg_dec_free(&state_); }
  DecoderState(const DecoderState&) = delete;
  DecoderState& operator=(const DecoderState&) = delete;
  jbg_dec_state* get() { return &state_; }

 private:
  jbg_dec_state state_;
};

DecodedJbig Failure(std::string message) { return DecodedJbig{false, std::move(message), {}}; }

// The 20-byte header of the entity: DL, D, P, a fill byte, then XD, YD, L0 as
// 32-bit big-endian numbers, MX, MY, order and options.
constexpr size_t kHeaderSize = 20;

unsigned long BigEndianAt(std::span<const uint8_t> bytes, size_t offset) {
  unsigned long value = 0;
  for (size_t i = 0; i < 4; ++i) value = value << 8 | bytes[offset + i];
  return value;
}

// The library allocates the whole image, every plane and resolution layer
// included, as soon as it has read the header, and ends the process when
// that fails; a page the printer could print is checked for before.
std::optional<std::string> RefusedHeader(std::span<const uint8_t> bytes) {
  if (bytes.size() < kHeaderSize) return std::nullopt;  // the library reports the short entity
  if (bytes[0] != 0 || bytes[1] != 0) return "JBIG image is not a single resolution layer";
  if (bytes[2] != 1) return "JBIG image has more than one plane";
  const auto [width, height] = *JbigHeaderSize(bytes);
  if (width > kMaxSide || height > kMaxSide) {
    return "JBIG image of " + std::to_string(width) + " x " + std::to_string(height) + " is larger than " +
           std::to_string(kMaxSide) + " x " + std::to_string(kMaxSide);
  }
  return std::nullopt;
}

}  // namespace

std::optional<JbigSize> JbigHeaderSize(std::span<const uint8_t> bytes) {
  if (bytes.size() < kHeaderSize) return std::nullopt;
  return JbigSize{BigEndianAt(bytes, 4), BigEndianAt(bytes, 8)};
}

DecodedJbig DecodeJbig(std::span<const uint8_t> bytes) {
  if (const std::optional<std::string> refusal = RefusedHeader(bytes)) return Failure(*refusal);
  // The decoder's interface takes a writable buffer.
  std::vector<uint8_t> input(bytes.begin(), bytes.end());
  DecoderState state;
  size_t used = 0;
  const int result = jbg_dec_in(state.get(), input.data(), input.size(), &used);
  if (result == JBG_EAGAIN) return Failure("JBIG data ends before the image is complete");
  if (result != JBG_EOK) return Failure(std::string("JBIG data is malformed: ") + jbg_strerror(result));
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
