// How Unidrv halftones colour rows for a one-bit device: each pixel against
// the threshold at its place on the page in the device's own pattern (the
// one a plug-in gives in GDIINFO), else in GDI's 8 x 8 ordered pattern. A
// pure white pixel stays white; any other is white where its gray is above
// the threshold.
#pragma once

#include <vector>

#include "platform/unidrv/ddi.h"

class OneBitHalftone {
 public:
  // The pattern is taken from gdi as the device enabled it.
  explicit OneBitHalftone(const GDIINFO& gdi);

  // A row of `width` colour pixels (red, green, blue) that starts at page
  // position (x0, y), onto a one-bit row of SurfaceStride(width, 1) bytes:
  // a set bit is white, the first pixel in the top bit, the padding white.
  void Row(const BYTE* rgb, LONG width, LONG x0, LONG y, BYTE* bits);

 private:
  // Lays every pattern row across a row of this width from column x0 on.
  void Spread(LONG width, LONG x0);

  size_t columns_;  // of the pattern
  size_t rows_;
  std::vector<BYTE> pattern_;
  LONG width_ = -1;  // of the rows the spread pattern is laid for, from column x0_ on
  LONG x0_ = -1;
  std::vector<BYTE> spread_;  // rows_ rows of the surface row's bits, a threshold each
  std::vector<BYTE> white_;   // a flag for each bit of the surface row; the padding's stay set
  std::vector<BYTE> whiteRow_;  // a row of pure white pixels
};
