// The surface Unidrv renders a banded page into, and the bands it cuts the
// page into.
#pragma once

#include <optional>
#include <vector>

#include "platform/unidrv/ddi.h"
#include "platform/win/types.h"

// Portrait pages are cut into strips of rows from the top; landscape pages
// into strips of columns from the left, which the plug-in turns a quarter
// turn onto the paper. The last strip holds what is left.
struct BandPlan {
  SIZEL page{};
  LONG bandSize = 0;  // rows (portrait) or columns (landscape) of a band
  bool landscape = false;

  // Band n (from 0) in page coordinates; nothing past the last band.
  std::optional<RECTL> Band(size_t n) const;
};

// Unidrv sizes its bands by memory: as many rows (or columns) as fit a
// band buffer of a few megabytes, in whole multiples of 32.
LONG DefaultBandSize(SIZEL page, bool landscape, ULONG bitsPerPixel);

// Row length of a surface in bytes, padded to 32 bits.
LONG SurfaceStride(LONG width, ULONG bitsPerPixel);

// A bitmap surface of 1 or 24 bits per pixel, top row first, that belongs to
// the device object and is sized anew for each band.
class BandSurface {
 public:
  BandSurface(PDEVOBJ devobj, ULONG bitsPerPixel, SIZEL largestBand);
  BandSurface(const BandSurface&) = delete;
  BandSurface& operator=(const BandSurface&) = delete;

  SURFOBJ* Surface() { return &surface_; }
  ULONG BitsPerPixel() const { return bitsPerPixel_; }
  LONG Stride() const { return surface_.lDelta; }
  BYTE* Row(LONG y) { return Bits() + static_cast<size_t>(y) * static_cast<size_t>(Stride()); }

  // The surface now holds a band of this size.
  void Resize(SIZEL band);
  // The surface's bits are now rows that another holds, laid out as the
  // surface's own (a page that lends its rows instead of drawing them);
  // null gives the surface its own memory back.
  void Use(BYTE* rows);

 private:
  BYTE* Bits() { return static_cast<BYTE*>(surface_.pvBits); }

  ULONG bitsPerPixel_;
  std::vector<BYTE> memory_;
  SURFOBJ surface_{};
};
