#include "platform/unidrv/sim/halftone.h"

#include <cstdint>
#include <cstring>

#include "platform/unidrv/sim/surface.h"

namespace {

// The 8 x 8 ordered pattern of thresholds GDI halftones with when the
// device gives none of its own.
constexpr BYTE kOrderedPattern[8][8] = {
    {2, 130, 34, 162, 10, 138, 42, 170},   {194, 66, 226, 98, 202, 74, 234, 106},
    {50, 178, 18, 146, 58, 186, 26, 154},  {242, 114, 210, 82, 250, 122, 218, 90},
    {14, 142, 46, 174, 6, 134, 38, 166},   {206, 78, 238, 110, 198, 70, 230, 102},
    {62, 190, 30, 158, 54, 182, 22, 150},  {254, 126, 222, 94, 246, 118, 214, 86},
};

// white[x] = 1 where pixel x is pure white or its gray lies above
// thresholds[x]. Without branches, so that the compiler takes many pixels
// at once; the clones let processors with wider registers use them.
__attribute__((target_clones("avx2", "default"))) void WhiteFlags(const BYTE* __restrict rgb,
                                                                  const BYTE* __restrict thresholds,
                                                                  BYTE* __restrict white, LONG width) {
  for (LONG x = 0; x < width; ++x, rgb += 3) {
    const unsigned gray = (76u * rgb[0] + 150u * rgb[1] + 30u * rgb[2]) >> 8;
    white[x] = static_cast<BYTE>((gray > thresholds[x]) | ((rgb[0] & rgb[1] & rgb[2]) == 0xFF));
  }
}

// Eight flags, the first to the top bit: flag k of the little-endian word
// moves to bit 63 - k, and no two partial products meet.
BYTE EightBits(const BYTE* flags) {
  uint64_t word;
  std::memcpy(&word, flags, sizeof word);
  return static_cast<BYTE>((word * 0x8040201008040201ULL) >> 56);
}

}  // namespace

OneBitHalftone::OneBitHalftone(const GDIINFO& gdi) {
  if (gdi.ulHTPatternSize == HT_PATSIZE_USER && gdi.pHTPatA != nullptr && gdi.cxHTPat != 0 && gdi.cyHTPat != 0) {
    columns_ = gdi.cxHTPat;
    rows_ = gdi.cyHTPat;
    pattern_.assign(gdi.pHTPatA, gdi.pHTPatA + columns_ * rows_);
  } else {
    columns_ = rows_ = 8;
    pattern_.assign(&kOrderedPattern[0][0], &kOrderedPattern[0][0] + sizeof kOrderedPattern);
  }
}

void OneBitHalftone::Spread(LONG width, LONG x0) {
  if (width == width_ && x0 == x0_) return;
  width_ = width;
  x0_ = x0;
  const size_t bits = static_cast<size_t>(SurfaceStride(width, 1)) * 8;
  spread_.resize(rows_ * bits);
  for (size_t r = 0; r < rows_; ++r)
    for (size_t x = 0; x < bits; ++x)
      spread_[r * bits + x] = pattern_[r * columns_ + (static_cast<size_t>(x0) + x) % columns_];
  white_.assign(bits, 1);
  whiteRow_.assign(static_cast<size_t>(width) * 3, 0xFF);
}

void OneBitHalftone::Row(const BYTE* rgb, LONG width, LONG x0, LONG y, BYTE* bits) {
  const size_t bytes = static_cast<size_t>(SurfaceStride(width, 1));
  Spread(width, x0);
  // Most rows of a page are blank, and cost one comparison of their bytes.
  if (std::memcmp(rgb, whiteRow_.data(), whiteRow_.size()) == 0) {
    std::memset(bits, 0xFF, bytes);
    return;
  }
  WhiteFlags(rgb, spread_.data() + static_cast<size_t>(y) % rows_ * bytes * 8, white_.data(), width);
  for (size_t i = 0; i < bytes; ++i) bits[i] = EightBits(white_.data() + 8 * i);
}
