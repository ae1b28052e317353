/*
 * Keeps a 24-bit picture in one block of memory and reads, sets, mixes and fills its pixels. Pixel
 * access goes through Row, so callers count from the top whichever way the rows are stored. At,
 * Set and Blend take coordinates as given and need them on the picture, while Fill clips its area
 * first.
 */
#include "platform/gdi/pixels.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Pictures beyond this many bytes are refused, as the platform refuses
// sections it cannot map.
constexpr uint64_t kMaxBytes = 0x7FFFFFFF;

BYTE Red(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
BYTE Green(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
BYTE Blue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

BYTE Mix(BYTE under, BYTE over, unsigned coverage) {
  // Adding 127 rounds to the nearest value: 255 over 0 at coverage 128 gives 32767 / 255 = 128.
  // Coverage 0 keeps the old byte.
  return static_cast<BYTE>((under * (255 - coverage) + over * coverage + 127) / 255);
}

}  // namespace

Pixels::Pixels(LONG width, LONG height, bool bottomUp) : bottomUp_(bottomUp) {
  if (width <= 0 || height <= 0 || static_cast<uint64_t>(width) > kMaxBytes / 3) return;
  uint64_t stride = RowBytes24(width);
  uint64_t bytes = stride * static_cast<uint64_t>(height);
  if (bytes > kMaxBytes) return;
  memory_.reset(static_cast<BYTE*>(std::calloc(bytes, 1)));
  if (!memory_) return;
  // The size is set only once the memory exists, so a refused picture stays 0 × 0 and Fill returns
  // early.
  width_ = width;
  height_ = height;
  stride_ = static_cast<LONG>(stride);
}

BYTE* Pixels::Row(LONG y) const {
  // In a bottom-up picture 10 rows high, row 0 is stored as row 9.
  LONG stored = bottomUp_ ? height_ - 1 - y : y;
  return memory_.get() + static_cast<size_t>(stored) * static_cast<size_t>(stride_);
}

COLORREF Pixels::At(LONG x, LONG y) const {
  const BYTE* p = Row(y) + x * 3;
  return RGB(p[2], p[1], p[0]);
}

void Pixels::Set(LONG x, LONG y, COLORREF color) {
  BYTE* p = Row(y) + x * 3;
  p[0] = Blue(color);
  p[1] = Green(color);
  p[2] = Red(color);
}

void Pixels::Blend(LONG x, LONG y, COLORREF color, unsigned coverage) {
  BYTE* p = Row(y) + x * 3;
  p[0] = Mix(p[0], Blue(color), coverage);
  p[1] = Mix(p[1], Green(color), coverage);
  p[2] = Mix(p[2], Red(color), coverage);
}

void Pixels::Fill(RECT area, COLORREF color) {
  LONG left = std::max<LONG>(area.left, 0);
  LONG right = std::min(area.right, width_);
  LONG top = std::max<LONG>(area.top, 0);
  LONG bottom = std::min(area.bottom, height_);
  if (left >= right || top >= bottom) return;
  size_t spanBytes = static_cast<size_t>(right - left) * 3;
  bool gray = Red(color) == Green(color) && Green(color) == Blue(color);
  // Whole pictures are filled often (page-sized watermark surfaces): one
  // row is built, then copied.
  BYTE* first = Row(top) + left * 3;
  // Equal channels make the span one repeated byte, which memset can write.
  if (gray) {
    std::memset(first, Red(color), spanBytes);
  } else {
    for (LONG x = left; x < right; ++x) Set(x, top, color);
  }
  for (LONG y = top + 1; y < bottom; ++y) std::memcpy(Row(y) + left * 3, first, spanBytes);
}
