#include "drv2k/band/halftone_band.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "drv2k/page/transforms_bits.h"

namespace {

constexpr int kGrayWeight0 = 76;
constexpr int kGrayWeight1 = 150;
constexpr int kGrayWeight2 = 30;

BandRows EmptyBand(const BandSource& band, bool landscape) {
  BandRows out;
  out.rowLength = PaddedRowLength(landscape ? band.cy : band.cx);
  out.rows = landscape ? band.cx : band.cy;
  out.bytes.assign(out.rowLength * static_cast<size_t>(std::max(out.rows, 0)), 0);
  return out;
}

// Eight 24-bit pixels (24 bytes) all 0xFF: the common case of a page.
bool EightWhitePixels(const BYTE* p) {
  uint64_t words[3];
  std::memcpy(words, p, sizeof words);
  return (words[0] & words[1] & words[2]) == UINT64_MAX;
}

// A whole row of 24-bit pixels all 0xFF: most rows of a typical page, which
// then cost one pass over their bytes and nothing else.
bool WhiteRow(const BYTE* row, int cx) {
  const size_t bytes = static_cast<size_t>(cx) * 3;
  size_t i = 0;
  for (uint64_t word = 0; i + sizeof word <= bytes; i += sizeof word) {
    std::memcpy(&word, row + i, sizeof word);
    if (word != UINT64_MAX) return false;
  }
  for (; i < bytes; ++i) {
    if (row[i] != 0xFF) return false;
  }
  return true;
}

// Black where the pixel is not pure white and its gray is at most t.
bool PrintsBlack(const BYTE* p, BYTE t) {
  if ((p[0] & p[1] & p[2]) == 0xFF) return false;
  return ((kGrayWeight0 * p[0] + kGrayWeight1 * p[1] + kGrayWeight2 * p[2]) >> 8) <= t;
}

// Up to eight pixels of a row from pixel x on as one output byte, leftmost in
// the most significant bit. thresholds[k] is the threshold of pixel x + k.
BYTE HalftoneByte(const BYTE* pixels, int count, const BYTE* thresholds) {
  BYTE bits = 0;
  for (int k = 0; k < count; ++k) {
    if (PrintsBlack(pixels + 3 * k, thresholds[k])) bits |= static_cast<BYTE>(0x80 >> k);
  }
  return bits;
}

// A matrix row followed by its first eight cells again, so that the eight
// thresholds from any column c below the width lie at Start(c).
class ThresholdRun {
 public:
  explicit ThresholdRun(const ThresholdMatrix& matrix)
      : matrix_(matrix), cells_(static_cast<size_t>(matrix.width) + 8) {}
  void SelectRow(int r) {
    const BYTE* row = matrix_.Row(r);
    for (size_t c = 0; c < cells_.size(); ++c) cells_[c] = row[c % static_cast<size_t>(matrix_.width)];
  }
  const BYTE* Start(int c) const { return cells_.data() + c; }
  // The column eight pixels on (every matrix is at least eight wide).
  int Next(int c) const { return c + 8 >= matrix_.width ? c + 8 - matrix_.width : c + 8; }

 private:
  const ThresholdMatrix& matrix_;
  std::vector<BYTE> cells_;
};

// Landscape pages: source pixel (x, y) lands on row x, column cy - 1 - y.
void PutTurned(BandRows& out, int cy, int x, int y) {
  PutPixel(out.bytes.data() + static_cast<size_t>(x) * out.rowLength, cy - 1 - y, true);
}

void HalftonePortrait(const BandSource& band, const ThresholdMatrix& matrix, const HalftonePhase& phase,
                      BandRows& out) {
  ThresholdRun thresholds(matrix);
  for (int y = 0; y < band.sourceRows; ++y) {
    const BYTE* row = band.bits + static_cast<size_t>(y) * band.stride;
    if (WhiteRow(row, band.cx)) continue;
    thresholds.SelectRow(
        static_cast<int>((phase.rowPhase + static_cast<DWORD>(y)) % static_cast<DWORD>(matrix.height)));
    BYTE* target = out.bytes.data() + static_cast<size_t>(y) * out.rowLength;
    for (int x = 0, c = 0; x < band.cx; x += 8, c = thresholds.Next(c)) {
      const BYTE* pixels = row + 3 * static_cast<size_t>(x);
      const int count = std::min(8, band.cx - x);
      // The output starts white: eight white pixels leave their byte alone.
      if (count == 8 && EightWhitePixels(pixels)) continue;
      target[x >> 3] = HalftoneByte(pixels, count, thresholds.Start(c));
    }
  }
}

void HalftoneLandscape(const BandSource& band, const ThresholdMatrix& matrix, const HalftonePhase& phase,
                       BandRows& out) {
  const int firstColumn = static_cast<int>(phase.colPhase % static_cast<DWORD>(matrix.width));
  ThresholdRun thresholds(matrix);
  for (int y = 0; y < band.sourceRows; ++y) {
    const BYTE* row = band.bits + static_cast<size_t>(y) * band.stride;
    if (WhiteRow(row, band.cx)) continue;
    thresholds.SelectRow(y % matrix.height);
    for (int x = 0, c = firstColumn; x < band.cx; x += 8, c = thresholds.Next(c)) {
      const BYTE* pixels = row + 3 * static_cast<size_t>(x);
      const int count = std::min(8, band.cx - x);
      if (count == 8 && EightWhitePixels(pixels)) continue;
      const BYTE bits = HalftoneByte(pixels, count, thresholds.Start(c));
      for (int k = 0; bits != 0 && k < 8; ++k) {
        if (bits & (0x80 >> k)) PutTurned(out, band.cy, x + k, y);
      }
    }
  }
}

}  // namespace

BandRows HalftoneColorBand(const BandSource& band, bool landscape, const ThresholdMatrix& matrix,
                           const HalftonePhase& phase) {
  BandRows out = EmptyBand(band, landscape);
  if (matrix.width < 8 || matrix.height <= 0) return out;
  if (landscape) {
    HalftoneLandscape(band, matrix, phase, out);
  } else {
    HalftonePortrait(band, matrix, phase, out);
  }
  return out;
}

BandRows InvertOneBitBand(const BandSource& band, bool landscape) {
  BandRows out = EmptyBand(band, landscape);
  const size_t usedBytes = static_cast<size_t>(band.cx + 7) / 8;
  for (int y = 0; y < band.sourceRows; ++y) {
    const BYTE* row = band.bits + static_cast<size_t>(y) * band.stride;
    if (!landscape) {
      BYTE* target = out.bytes.data() + static_cast<size_t>(y) * out.rowLength;
      for (size_t i = 0; i < usedBytes; ++i) target[i] = static_cast<BYTE>(~row[i]);
      WhitenRowPadding(target, band.cx, out.rowLength, PixelConvention::Banded);
      continue;
    }
    for (size_t i = 0; i < usedBytes; ++i) {
      if (row[i] == 0xFF) continue;
      for (int k = 0; k < 8; ++k) {
        const int x = static_cast<int>(i * 8) + k;
        if (x < band.cx && (row[i] & (0x80 >> k)) == 0) PutTurned(out, band.cy, x, y);
      }
    }
  }
  return out;
}

void AdvanceHalftonePhase(HalftonePhase& phase, int bandHeight, const ThresholdMatrix& matrix) {
  if (matrix.width <= 0 || matrix.height <= 0 || bandHeight <= 0) return;
  phase.rowPhase += static_cast<DWORD>(bandHeight % matrix.height);
  phase.colPhase += static_cast<DWORD>(bandHeight % matrix.width);
}
