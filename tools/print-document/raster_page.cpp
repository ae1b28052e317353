#include "tools/print-document/raster_page.h"

#include <algorithm>
#include <cstring>

namespace {

// count pixels of a raster row from column x0 onto RGB pixels.
void ToRgb(const Raster& raster, const BYTE* row, LONG x0, LONG count, BYTE* out) {
  switch (raster.format) {
    case RasterFormat::Rgb:
      std::memcpy(out, row + static_cast<size_t>(x0) * 3, static_cast<size_t>(count) * 3);
      return;
    case RasterFormat::Gray:
      for (const BYTE* in = row + x0; count-- > 0; ++in, out += 3) out[0] = out[1] = out[2] = *in;
      return;
    case RasterFormat::Bits:
      for (LONG x = x0; x < x0 + count; ++x, out += 3) {
        BYTE value = (row[x / 8] >> (7 - x % 8)) & 1 ? 0x00 : 0xFF;
        out[0] = out[1] = out[2] = value;
      }
      return;
  }
}

}  // namespace

size_t RasterRowBytes(RasterFormat format, LONG width) {
  switch (format) {
    case RasterFormat::Bits:
      return (static_cast<size_t>(width) + 7) / 8;
    case RasterFormat::Gray:
      return static_cast<size_t>(width);
    case RasterFormat::Rgb:
      break;
  }
  return static_cast<size_t>(width) * 3;
}

void RasterPage::Draw(const RECTL& area, BYTE* rows, LONG stride) {
  if (drawers_ == nullptr || area.bottom <= area.top) return DrawRows(area, rows, stride);
  drawers_->Run(static_cast<size_t>(area.bottom - area.top), 1, [&](size_t first, size_t last) {
    const RECTL part{area.left, area.top + static_cast<LONG>(first), area.right, area.top + static_cast<LONG>(last)};
    DrawRows(part, rows + first * static_cast<size_t>(stride), stride);
  });
}

void RasterPage::DrawRows(const RECTL& area, BYTE* rows, LONG stride) const {
  LONG width = area.right - area.left;
  LONG inside = std::clamp<LONG>(raster_.width - area.left, 0, width);
  for (LONG y = area.top; y < area.bottom; ++y) {
    BYTE* out = rows + static_cast<size_t>(y - area.top) * static_cast<size_t>(stride);
    LONG drawn = y < raster_.height ? inside : 0;
    if (drawn > 0) ToRgb(raster_, raster_.pixels.data() + static_cast<size_t>(y) * raster_.stride, area.left, drawn, out);
    std::memset(out + static_cast<size_t>(drawn) * 3, 0xFF, static_cast<size_t>(width - drawn) * 3);
  }
}

BYTE* RasterPage::Rows(const RECTL& area, LONG stride) {
  const bool held = raster_.writable != nullptr && raster_.format == RasterFormat::Rgb &&
                    static_cast<size_t>(stride) == raster_.stride && area.left == 0 && area.right == raster_.width &&
                    area.top >= 0 && area.bottom <= raster_.height;
  return held ? raster_.writable + static_cast<size_t>(area.top) * raster_.stride : nullptr;
}
