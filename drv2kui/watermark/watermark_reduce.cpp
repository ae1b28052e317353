/*
 * Turns a 24-bit drawing into one-bit rows by ordered dithering. ReduceWaterMark walks the surface
 * from its bottom right pixel, compares each gray with a repeating 4 x 4 cell of thresholds, and
 * sets a bit where the pixel is dark enough. The row-size functions give the padded strides used
 * both to check the buffers and to step through them.
 */
#include "drv2kui/watermark/watermark_reduce.h"

namespace {

// Thresholds by (row mod 4, column mod 4), both counted from the bottom
// right pixel. White (255) is above all of them, black (0) below all.
constexpr BYTE kThresholds[16] = {56, 168, 104, 40, 120, 200, 248, 184, 152, 216, 232, 136, 8, 72, 88, 24};

// Width 5 has 15 bytes of pixels, padded to 16.
size_t SurfaceRowBytes(LONG width) { return (static_cast<size_t>(width) * 3 + 3) & ~size_t{3}; }

// The weights sum to 1024.
int Gray(const BYTE* bgr) { return (306 * bgr[2] + 601 * bgr[1] + 117 * bgr[0]) >> 10; }

}  // namespace

size_t WaterMarkRowBytes(LONG width) { return (static_cast<size_t>(width) + 31) / 32 * 4; }

size_t WaterMarkSurfaceBytes(LONG width, LONG height) { return SurfaceRowBytes(width) * static_cast<size_t>(height); }

void ReduceWaterMark(std::span<const BYTE> surface, LONG width, LONG height, WaterMarkOrder order,
                     std::span<BYTE> image) {
  if (width <= 0 || height <= 0) return;
  const size_t rows = static_cast<size_t>(height);
  const size_t surfaceRow = SurfaceRowBytes(width);
  const size_t imageRow = WaterMarkRowBytes(width);
  if (surface.size() < WaterMarkSurfaceBytes(width, height) || image.size() < imageRow * rows) return;
  for (size_t m = 0; m < rows; ++m) {
    const BYTE* source = surface.data() + m * surfaceRow;
    const BYTE* thresholds = kThresholds + (m % 4) * 4;
    BYTE* target = image.data() + (order == WaterMarkOrder::Turned ? rows - 1 - m : m) * imageRow;
    for (size_t c = 0; c < static_cast<size_t>(width); ++c) {
      const BYTE* pixel = source + (static_cast<size_t>(width) - 1 - c) * 3;
      // Column c = 9 sets 0x80 >> 1 = 0x40 in byte 1.
      if (Gray(pixel) <= thresholds[c % 4]) target[c / 8] |= static_cast<BYTE>(0x80 >> (c % 8));
    }
  }
}
