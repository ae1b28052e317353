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

// black[x] = 1 where pixel x is not pure white and its gray is at most
// thresholds[x], else 0. Without branches, so that the compiler does many
// pixels at once; the clones let processors with byte shuffles use them.
__attribute__((target_clones("avx2", "ssse3", "default"))) void ThresholdRow(const BYTE* __restrict row,
                                                                             const BYTE* __restrict thresholds,
                                                                             BYTE* __restrict black, int cx) {
  for (int x = 0; x < cx; ++x) {
    const BYTE* p = row + 3 * static_cast<size_t>(x);
    const unsigned gray = (kGrayWeight0 * p[0] + kGrayWeight1 * p[1] + kGrayWeight2 * p[2]) >> 8;
    const unsigned white = (p[0] & p[1] & p[2]) == 0xFF;
    black[x] = static_cast<BYTE>((gray <= thresholds[x]) & (white ^ 1u));
  }
}

size_t RoundUpToEight(int count) { return (static_cast<size_t>(count) + 7) / 8 * 8; }

// One row's work: the threshold of each of its pixels, and 1 or 0 for each
// pixel that prints black or white. Both are whole groups of eight long;
// the flags beyond the row stay 0.
class RowBuffers {
 public:
  RowBuffers(const ThresholdMatrix& matrix, int cx)
      : matrix_(matrix), cx_(cx), thresholds_(RoundUpToEight(cx)), black_(RoundUpToEight(cx), 0) {}

  // Matrix row r from column `first` on, repeated across the row.
  void SpreadThresholds(int r, int first) {
    const BYTE* cells = matrix_.Row(r);
    const size_t width = static_cast<size_t>(matrix_.width);
    const size_t size = thresholds_.size();
    BYTE* t = thresholds_.data();
    const size_t head = std::min(size, width - static_cast<size_t>(first));
    std::memcpy(t, cells + first, head);
    // From `head` on the row repeats the matrix row: double what is there.
    size_t filled = std::min(size, head + width);
    std::memcpy(t + head, cells, filled - head);
    while (filled < size) {
      const size_t more = std::min(filled - head, size - filled);
      std::memcpy(t + filled, t + head, more);
      filled += more;
    }
  }

  void Threshold(const BYTE* row) { ThresholdRow(row, thresholds_.data(), black_.data(), cx_); }

  // Pixels 8i .. 8i + 7 as one output byte, the first in the top bit.
  BYTE Packed(size_t i) const {
    uint64_t flags;
    std::memcpy(&flags, black_.data() + 8 * i, sizeof flags);
    // Flag byte k moves to bit 63 - k; no two partial products meet.
    return static_cast<BYTE>((flags * 0x8040201008040201ULL) >> 56);
  }

  size_t Groups() const { return black_.size() / 8; }

 private:
  const ThresholdMatrix& matrix_;
  const int cx_;
  std::vector<BYTE> thresholds_;
  std::vector<BYTE> black_;
};

// Landscape pages: source pixel (x, y) lands on row x, column cy - 1 - y.
void PutTurned(BandRows& out, int cy, int x, int y) {
  PutPixel(out.bytes.data() + static_cast<size_t>(x) * out.rowLength, cy - 1 - y, true);
}

void HalftonePortrait(const BandSource& band, const ThresholdMatrix& matrix, const HalftonePhase& phase,
                      BandRows& out) {
  RowBuffers work(matrix, band.cx);
  for (int y = 0; y < band.sourceRows; ++y) {
    const BYTE* row = band.bits + static_cast<size_t>(y) * band.stride;
    if (WhiteRow(row, band.cx)) continue;
    work.SpreadThresholds(
        static_cast<int>((phase.rowPhase + static_cast<DWORD>(y)) % static_cast<DWORD>(matrix.height)), 0);
    work.Threshold(row);
    BYTE* target = out.bytes.data() + static_cast<size_t>(y) * out.rowLength;
    for (size_t i = 0; i < work.Groups(); ++i) target[i] = work.Packed(i);
  }
}

void HalftoneLandscape(const BandSource& band, const ThresholdMatrix& matrix, const HalftonePhase& phase,
                       BandRows& out) {
  const int firstColumn = static_cast<int>(phase.colPhase % static_cast<DWORD>(matrix.width));
  RowBuffers work(matrix, band.cx);
  for (int y = 0; y < band.sourceRows; ++y) {
    const BYTE* row = band.bits + static_cast<size_t>(y) * band.stride;
    if (WhiteRow(row, band.cx)) continue;
    work.SpreadThresholds(y % matrix.height, firstColumn);
    work.Threshold(row);
    for (size_t i = 0; i < work.Groups(); ++i) {
      const BYTE bits = work.Packed(i);
      for (int k = 0; bits != 0 && k < 8; ++k) {
        if (bits & (0x80 >> k)) PutTurned(out, band.cy, static_cast<int>(8 * i) + k, y);
      }
    }
  }
}

}  // namespace

BandRows HalftoneColorBand(const BandSource& band, bool landscape, const ThresholdMatrix& matrix,
                           const HalftonePhase& phase) {
  BandRows out = EmptyBand(band, landscape);
  if (matrix.width <= 0 || matrix.height <= 0) return out;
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
