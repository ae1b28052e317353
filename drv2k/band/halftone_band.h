// Halftoning of one band of the host's surface into one-bit rows of the
// banded page (bit 1 = black, leftmost pixel in the most significant bit,
// rows padded to 32 bits with white).
#pragma once

#include <cstddef>
#include <vector>

#include "drv2k/band/band_workers.h"
#include "drv2k/band/threshold_matrix.h"
#include "platform/win/types.h"

// A band's pixels as the host left them: rows of stride bytes, of which
// only the first cx pixels are read; rows beyond sourceRows (what the
// surface's memory holds) read as white.
struct BandSource {
  const BYTE* bits = nullptr;
  size_t stride = 0;
  int cx = 0;
  int cy = 0;
  int sourceRows = 0;
};

// The rows the band adds to the page: cy rows of the padded cx on a
// portrait page; on a landscape page the band turned a quarter turn, cx
// rows of the padded cy, the band's last row becoming the first column.
struct BandRows {
  size_t rowLength = 0;
  int rows = 0;
  std::vector<BYTE> bytes;
};

// 24 bits per pixel: gray = (76 b0 + 150 b1 + 30 b2) >> 8 prints black where
// it is at most the threshold; pure white (255, 255, 255) is always white.
// Portrait pages take the matrix row from rowPhase, landscape pages the
// matrix column from colPhase. run shares the band's rows (portrait) or
// columns (landscape) out; the bytes are the same however it cuts them.
BandRows HalftoneColorBand(const BandSource& band, bool landscape, const ThresholdMatrix& matrix,
                           const HalftonePhase& phase, BandWorkRunner run = RunAlone);

// One bit per pixel, a set bit white: inverted into the page's convention.
BandRows InvertOneBitBand(const BandSource& band, bool landscape);

// Both phases move on by the band's height, whatever the orientation.
void AdvanceHalftonePhase(HalftonePhase& phase, int bandHeight, const ThresholdMatrix& matrix);
