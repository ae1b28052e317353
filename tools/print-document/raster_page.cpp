#include "tools/print-document/raster_page.h"

#include <algorithm>
#include <cstring>

namespace {

// The bytes of a raster row that hold its pixels [x0, x0 + count).
struct ByteRange {
  size_t begin;
  size_t end;
};
ByteRange BytesOf(RasterFormat format, LONG x0, LONG count) {
  const size_t first = static_cast<size_t>(x0), last = first + static_cast<size_t>(count);
  switch (format) {
    case RasterFormat::Bits:
      return {first / 8, (last + 7) / 8};
    case RasterFormat::Gray:
      return {first, last};
    case RasterFormat::Rgb:
      break;
  }
  return {first * 3, last * 3};
}

// count pixels from column x0 on onto RGB pixels; from is the byte that
// holds the first of them (in a one-bit row, at bit x0 % 8).
void ToRgb(RasterFormat format, const BYTE* from, LONG x0, LONG count, BYTE* out) {
  switch (format) {
    case RasterFormat::Rgb:
      std::memcpy(out, from, static_cast<size_t>(count) * 3);
      return;
    case RasterFormat::Gray:
      for (const BYTE* in = from; count-- > 0; ++in, out += 3) out[0] = out[1] = out[2] = *in;
      return;
    case RasterFormat::Bits:
      for (LONG x = x0 % 8; x < x0 % 8 + count; ++x, out += 3) {
        BYTE value = (from[x / 8] >> (7 - x % 8)) & 1 ? 0x00 : 0xFF;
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
  // Rows of the file that are not read straight into place are read into
  // scratch, a row's worth each.
  const LONG count = std::max<LONG>(area.bottom - area.top, 0);
  const ByteRange used = BytesOf(raster_.format, area.left, area.right - area.left);
  const size_t rowBytes = raster_.file != nullptr && raster_.format != RasterFormat::Rgb ? used.end - used.begin : 0;
  if (drawers_ == nullptr || count < 2) {
    // A single row is the host's own thread's work, and the host may have
    // several such threads at once.
    std::vector<BYTE> scratch(rowBytes * static_cast<size_t>(count));
    return DrawRows(area, rows, stride, scratch.data(), rowBytes);
  }
  // Given here, so that the threads drawing the rows need no memory of
  // their own.
  scratch_.resize(rowBytes * static_cast<size_t>(count));
  drawers_->Run(static_cast<size_t>(area.bottom - area.top), 1, [&](size_t first, size_t last) {
    const RECTL part{area.left, area.top + static_cast<LONG>(first), area.right, area.top + static_cast<LONG>(last)};
    DrawRows(part, rows + first * static_cast<size_t>(stride), stride, scratch_.data() + first * rowBytes, rowBytes);
  });
}

void RasterPage::DrawRows(const RECTL& area, BYTE* rows, LONG stride, BYTE* scratch, size_t rowBytes) {
  LONG width = area.right - area.left;
  LONG inside = std::clamp<LONG>(raster_.width - area.left, 0, width);
  for (LONG y = area.top; y < area.bottom; ++y, scratch += rowBytes) {
    BYTE* out = rows + static_cast<size_t>(y - area.top) * static_cast<size_t>(stride);
    LONG drawn = y < raster_.height ? inside : 0;
    if (drawn > 0 && !DrawRow(y, area.left, drawn, out, scratch)) drawn = 0;
    std::memset(out + static_cast<size_t>(drawn) * 3, 0xFF, static_cast<size_t>(width - drawn) * 3);
  }
}

bool RasterPage::DrawRow(LONG y, LONG x0, LONG count, BYTE* out, BYTE* scratch) {
  const ByteRange bytes = BytesOf(raster_.format, x0, count);
  const size_t row = static_cast<size_t>(y) * raster_.stride + bytes.begin;
  if (raster_.file == nullptr) {
    ToRgb(raster_.format, raster_.pixels.data() + row, x0, count, out);
    return true;
  }
  // A file's RGB bytes are read straight into place.
  BYTE* to = raster_.format == RasterFormat::Rgb ? out : scratch;
  std::string error;
  if (!raster_.file->ReadAt(raster_.fileOffset + row, to, bytes.end - bytes.begin, &error)) {
    std::lock_guard lock(failed_);
    if (readError_.empty()) readError_ = error;
    return false;
  }
  if (to != out) ToRgb(raster_.format, scratch, x0, count, out);
  return true;
}

std::string RasterPage::ReadError() const {
  std::lock_guard lock(failed_);
  return readError_;
}

BYTE* RasterPage::Rows(const RECTL& area, LONG stride) {
  const bool held = raster_.writable != nullptr && raster_.format == RasterFormat::Rgb &&
                    static_cast<size_t>(stride) == raster_.stride && area.left == 0 && area.right == raster_.width &&
                    area.top >= 0 && area.bottom <= raster_.height;
  return held ? raster_.writable + static_cast<size_t>(area.top) * raster_.stride : nullptr;
}
