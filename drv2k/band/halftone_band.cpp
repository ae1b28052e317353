#include "drv2k/band/halftone_band.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "drv2k/band/threshold_kernel.h"
#include "drv2k/page/transforms_bits.h"

namespace {

BandRows EmptyBand(const BandSource& band, bool landscape) {
  BandRows out;
  out.rowLength = PaddedRowLength(landscape ? band.cy : band.cx);
  out.rows = landscape ? band.cx : band.cy;
  out.bytes.assign(out.rowLength * static_cast<size_t>(std::max(out.rows, 0)), 0);
  return out;
}

// A run of 24-bit pixels all 0xFF: most of a typical page, which then costs
// one pass over its bytes and nothing else. Whole chunks are folded without
// a branch, so that the compiler takes many bytes at once.
bool WhiteRun(const BYTE* pixels, int count) {
  constexpr size_t kChunkWords = 32;
  const size_t bytes = static_cast<size_t>(count) * 3;
  size_t i = 0;
  for (; i + kChunkWords * sizeof(uint64_t) <= bytes; i += kChunkWords * sizeof(uint64_t)) {
    uint64_t all = UINT64_MAX;
    for (size_t w = 0; w < kChunkWords; ++w) {
      uint64_t word;
      std::memcpy(&word, pixels + i + w * sizeof word, sizeof word);
      all &= word;
    }
    if (all != UINT64_MAX) return false;
  }
  for (; i < bytes; ++i) {
    if (pixels[i] != 0xFF) return false;
  }
  return true;
}

size_t RoundUpToEight(int count) { return (static_cast<size_t>(count) + 7) / 8 * 8; }

// The most pixels a part halftones at once. Its buffers are on its own
// stack: a helper thread that asked the C library for memory would be given
// a heap of its own, 64 MB of address space that a process under a memory
// limit may not have. A multiple of the kernel's block.
constexpr int kRunPixels = 4096;

// One part's work on runs of up to kRunPixels pixels of the band's rows: the
// thresholds of a run's pixels, and scratch for the kernel.
class RunBuffers {
 public:
  explicit RunBuffers(const ThresholdMatrix& matrix) : matrix_(matrix) {}

  // Matrix row r from column `first` on, repeated across a run of count.
  void SpreadThresholds(int r, int first, int count) {
    const BYTE* cells = matrix_.Row(r);
    const size_t width = static_cast<size_t>(matrix_.width);
    const size_t size = RoundUpToEight(count);
    BYTE* t = thresholds_.data();
    const size_t head = std::min(size, width - static_cast<size_t>(first));
    std::memcpy(t, cells + first, head);
    // From `head` on the run repeats the matrix row: double what is there.
    size_t filled = std::min(size, head + width);
    std::memcpy(t + head, cells, filled - head);
    while (filled < size) {
      const size_t more = std::min(filled - head, size - filled);
      std::memcpy(t + filled, t + head, more);
      filled += more;
    }
  }

  // count pixels (readable bytes may be read from pixels on) into packed bits.
  void Threshold(const BYTE* pixels, size_t readable, BYTE* packed, int count) {
    ThresholdPacked(pixels, readable, thresholds_.data(), flags_.data(), packed, count);
  }

 private:
  const ThresholdMatrix& matrix_;
  std::array<BYTE, kRunPixels> thresholds_;
  std::array<BYTE, kRunPixels> flags_;
};

// The bytes of a row from pixel x on, up to the row's last pixel.
size_t ReadableFrom(const BandSource& band, int x) { return static_cast<size_t>(band.cx - x) * 3; }

// Portrait: rows [first, last) of the band, each into the same row of out.
void HalftonePortraitRows(const BandSource& band, const ThresholdMatrix& matrix, const HalftonePhase& phase,
                          BandRows& out, int first, int last) {
  RunBuffers work(matrix);
  for (int y = first; y < last; ++y) {
    const BYTE* row = band.bits + static_cast<size_t>(y) * band.stride;
    if (WhiteRun(row, band.cx)) continue;
    const int matrixRow =
        static_cast<int>((phase.rowPhase + static_cast<DWORD>(y)) % static_cast<DWORD>(matrix.height));
    BYTE* bits = out.bytes.data() + static_cast<size_t>(y) * out.rowLength;
    for (int x = 0; x < band.cx; x += kRunPixels) {
      const int count = std::min(kRunPixels, band.cx - x);
      work.SpreadThresholds(matrixRow, x % matrix.width, count);
      work.Threshold(row + 3 * static_cast<size_t>(x), ReadableFrom(band, x), bits + x / 8, count);
    }
  }
}

// Eight rows of eight bits, row 0 in the top byte and each row's first bit
// at its byte's top, turned so that byte k holds column k, row 0 in its top
// bit.
uint64_t TransposeEightByEight(uint64_t x) {
  uint64_t t = (x ^ (x >> 7)) & 0x00AA00AA00AA00AAULL;
  x = x ^ t ^ (t << 7);
  t = (x ^ (x >> 14)) & 0x0000CCCC0000CCCCULL;
  x = x ^ t ^ (t << 14);
  t = (x ^ (x >> 28)) & 0x00000000F0F0F0F0ULL;
  return x ^ t ^ (t << 28);
}

// Landscape: source pixel (x, y) lands on row x, column cy - 1 - y. Columns
// [first, last) of the band, at most kRunPixels of them, make rows
// [first, last) of out, which no other part writes; they are built a byte of
// columns at a time, from the eight source rows that land in that byte,
// eight rows of out at once.
void HalftoneLandscapeColumns(const BandSource& band, const ThresholdMatrix& matrix, const HalftonePhase& phase,
                              BandRows& out, int first, int last) {
  const int count = last - first;
  const size_t groups = (static_cast<size_t>(count) + 7) / 8;
  const int firstColumn = (static_cast<int>(phase.colPhase % static_cast<DWORD>(matrix.width)) + first) % matrix.width;
  RunBuffers work(matrix);
  std::array<std::array<BYTE, kRunPixels / 8>, 8> packed;
  for (size_t column = 0; column < out.rowLength; ++column) {
    bool anyBlack = false;
    for (int j = 0; j < 8; ++j) {
      const int y = band.cy - 1 - static_cast<int>(column * 8) - j;
      const BYTE* pixels = band.bits + static_cast<size_t>(std::max(y, 0)) * band.stride + 3 * static_cast<size_t>(first);
      if (y < 0 || y >= band.sourceRows || WhiteRun(pixels, count)) {
        std::fill_n(packed[j].begin(), groups, 0);
        continue;
      }
      work.SpreadThresholds(y % matrix.height, firstColumn, count);
      work.Threshold(pixels, ReadableFrom(band, first), packed[j].data(), count);
      anyBlack = true;
    }
    if (!anyBlack) continue;
    for (size_t g = 0; g < groups; ++g) {
      uint64_t eight = 0;
      for (int j = 0; j < 8; ++j) eight |= static_cast<uint64_t>(packed[j][g]) << (56 - 8 * j);
      if (eight == 0) continue;
      const uint64_t turned = TransposeEightByEight(eight);
      const int x0 = first + static_cast<int>(8 * g);
      for (int k = 0; k < 8 && x0 + k < last; ++k)
        out.bytes[static_cast<size_t>(x0 + k) * out.rowLength + column] = static_cast<BYTE>(turned >> (56 - 8 * k));
    }
  }
}

// Landscape pages, one-bit bands: source pixel (x, y) to row x, column cy - 1 - y.
void PutTurned(BandRows& out, int cy, int x, int y) {
  PutPixel(out.bytes.data() + static_cast<size_t>(x) * out.rowLength, cy - 1 - y, true);
}

}  // namespace

BandRows HalftoneColorBand(const BandSource& band, bool landscape, const ThresholdMatrix& matrix,
                           const HalftonePhase& phase, BandWorkRunner run) {
  BandRows out = EmptyBand(band, landscape);
  if (matrix.width <= 0 || matrix.height <= 0) return out;
  if (landscape) {
    // Parts of whole groups of columns that the kernel takes at once.
    run(static_cast<size_t>(band.cx), kThresholdBlockPixels, [&](size_t first, size_t last) {
      constexpr size_t most = kRunPixels;
      for (size_t begin = first; begin < last; begin += most) {
        HalftoneLandscapeColumns(band, matrix, phase, out, static_cast<int>(begin),
                                 static_cast<int>(std::min(last, begin + most)));
      }
    });
  } else {
    run(static_cast<size_t>(std::max(band.sourceRows, 0)), 1, [&](size_t first, size_t last) {
      HalftonePortraitRows(band, matrix, phase, out, static_cast<int>(first), static_cast<int>(last));
    });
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
