// The ten blocks of the fixed-pattern replacement as their table gives
// them, and how a test lays one into a page: 13 bytes wide, addressed in
// rows of 596 bytes whatever the page's own row length.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "platform/win/types.h"

namespace replacement {

constexpr size_t kBlockRow = 596;
constexpr size_t kSpan = 95;  // rows from a block's first row to its last, plus one

using Bytes = std::array<BYTE, 13>;

inline Bytes Of(BYTE first, BYTE middle, BYTE last) {
  Bytes b;
  b.fill(middle);
  b.front() = first;
  b.back() = last;
  return b;
}

struct Block {
  size_t column, firstRow, step;
  Bytes expected, replacement;
};

// The ten blocks, in the order they are checked.
inline std::vector<Block> Blocks() {
  const Bytes none{};
  const Block a1{76, 1677, 1, Of(0x06, 0x66, 0x60), Of(0x02, 0x22, 0x20)};
  const Block a2{76, 1794, 4, Of(0x01, 0xFF, 0xF8), none};
  const Block b1{475, 1677, 1, Of(0x33, 0x33, 0x00), Of(0x11, 0x11, 0x00)};
  const Block b2{475, 1794, 4, Of(0x0F, 0xFF, 0xC0), none};
  const Block c1{277, 3047, 1, Of(0x19, 0x99, 0x80), Of(0x08, 0x88, 0x80)};
  const Block c2{277, 3164, 4, Of(0x07, 0xFF, 0xE0), none};
  auto low = [](Block b) {
    b.firstRow += 4748 - 1677;
    return b;
  };
  return {a1, a2, b1, b2, c1, c2, low(a1), low(a2), low(b1), low(b2)};
}

// The bytes as the unbanded surface holds them: bit 1 white.
inline Bytes Complement(Bytes b, bool complement) {
  if (complement) std::transform(b.begin(), b.end(), b.begin(), [](BYTE v) { return static_cast<BYTE>(~v); });
  return b;
}

// Each row of the block in page (every step-th row of its span).
inline std::vector<size_t> Rows(const Block& block) {
  std::vector<size_t> rows;
  for (size_t row = block.firstRow; row < block.firstRow + kSpan; row += block.step) rows.push_back(row);
  return rows;
}

inline void Put(BYTE* page, const Block& block, size_t row, const Bytes& bytes) {
  std::copy(bytes.begin(), bytes.end(), page + row * kBlockRow + block.column);
}

inline Bytes At(const BYTE* page, const Block& block, size_t row) {
  Bytes bytes;
  std::copy_n(page + row * kBlockRow + block.column, bytes.size(), bytes.begin());
  return bytes;
}

}  // namespace replacement
