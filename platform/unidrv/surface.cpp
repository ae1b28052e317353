/*
 * Divides a page into bands and keeps the bitmap they are drawn into. DefaultBandSize fits a band
 * into a fixed buffer size, BandPlan turns a band number into its rectangle, and BandSurface
 * allocates once for the largest band and then only has its header changed.
 */
#include "platform/unidrv/sim/surface.h"

#include <algorithm>

namespace {

constexpr LONG kBandBufferBytes = 4 << 20;
constexpr LONG kBandAlignment = 32;

}  // namespace

std::optional<RECTL> BandPlan::Band(size_t n) const {
  LONG extent = landscape ? page.cx : page.cy;
  // The product is taken in 64 bits, since it can exceed a LONG before the comparison turns it
  // down.
  if (bandSize <= 0 || static_cast<long long>(n) * bandSize >= extent) return std::nullopt;
  LONG start = static_cast<LONG>(n) * bandSize;
  // The last band is cut at the page's end: an extent of 1000 in bands of 384 ends with 768 to
  // 1000.
  LONG end = std::min(extent, start + bandSize);
  if (landscape) return RECTL{start, 0, end, page.cy};
  return RECTL{0, start, page.cx, end};
}

LONG SurfaceStride(LONG width, ULONG bitsPerPixel) {
  // Rows are padded to four bytes: 5 pixels of 24 bits take 15 bytes, so 16; 33 pixels of one bit
  // take 8.
  if (bitsPerPixel == 24) return (width * 3 + 3) / 4 * 4;
  return (width + 31) / 32 * 4;
}

LONG DefaultBandSize(SIZEL page, bool landscape, ULONG bitsPerPixel) {
  // A landscape band is a strip of columns, each as long as the page is high.
  LONG lineBytes = SurfaceStride(landscape ? page.cy : page.cx, bitsPerPixel);
  LONG lines = lineBytes > 0 ? kBandBufferBytes / lineBytes : kBandAlignment;
  // Rounded down to whole steps of 32: rows of 14880 bytes give 281 lines, so 256. Very long rows
  // still get 32 lines, even beyond the buffer size.
  return std::max(kBandAlignment, lines / kBandAlignment * kBandAlignment);
}

BandSurface::BandSurface(PDEVOBJ devobj, ULONG bitsPerPixel, SIZEL largestBand) : bitsPerPixel_(bitsPerPixel) {
  memory_.assign(static_cast<size_t>(SurfaceStride(largestBand.cx, bitsPerPixel)) * static_cast<size_t>(largestBand.cy),
                 0xFF);
  surface_.dhpdev = reinterpret_cast<DHPDEV>(devobj);
  surface_.iType = STYPE_BITMAP;
  surface_.fjBitmap = BMF_TOPDOWN;
  surface_.iBitmapFormat = bitsPerPixel == 24 ? BMF_24BPP : BMF_1BPP;
  Use(nullptr);
  Resize(largestBand);
}

// Rows passed in are only pointed at and stay the caller's; null goes back to the surface's own
// memory.
void BandSurface::Use(BYTE* rows) { surface_.pvBits = surface_.pvScan0 = rows != nullptr ? rows : memory_.data(); }

// Nothing is reallocated, so a band must not need more bytes than the largest one given to the
// constructor.
void BandSurface::Resize(SIZEL band) {
  surface_.sizlBitmap = band;
  surface_.lDelta = SurfaceStride(band.cx, bitsPerPixel_);
  surface_.cjBits = static_cast<ULONG>(surface_.lDelta) * static_cast<ULONG>(band.cy);
  ++surface_.iUniq;
}
