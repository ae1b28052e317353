// The threshold matrix that the band halftoning compares gray levels with,
// and the phases that carry the matrix position from band to band.
#pragma once

#include <vector>

#include "platform/win/types.h"

struct ThresholdMatrix {
  int width = 0;            // columns
  int height = 0;           // rows
  std::vector<BYTE> cells;  // row by row

  const BYTE* Row(int r) const { return cells.data() + static_cast<size_t>(r) * static_cast<size_t>(width); }
};

// The fixed 16 x 12 matrix of the lightest level, row by row.
constexpr int kFixedMatrixWidth = 16;
constexpr int kFixedMatrixHeight = 12;
extern const BYTE kFixedThresholdMatrix[kFixedMatrixWidth * kFixedMatrixHeight];

// The matrix of a page: the fixed matrix at level 0, otherwise the base
// array through the level's tone curve. The settings file's [HalfTone]
// Debug switch puts its Value / 100 in place of a curve's exponent.
ThresholdMatrix BuildThresholdMatrix(SHORT brightness, SHORT resolution);

// The exponent of the tone curve for a level (0..5), 0 for the fixed matrix.
float ToneCurveExponent(int level);

// Process-wide, rebuilt at every start of banding.
extern ThresholdMatrix g_ThresholdMatrix;

// Process-wide and never reset: the halftone pattern of a band goes on where
// the previous band, page or job left it.
struct HalftonePhase {
  DWORD rowPhase = 0;
  DWORD colPhase = 0;
};
extern HalftonePhase g_HalftonePhase;
