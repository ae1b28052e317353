#include "drv2k/page/replace_pattern.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace {

constexpr int kMinWidth = 4700;
constexpr int kMinHeight = 6500;
constexpr size_t kBlockRowLength = 596;
constexpr size_t kBlockBytes = 13;
constexpr int kBlockSpan = 95;  // rows from a block's first row to its last, plus one

using BlockBytes = std::array<BYTE, kBlockBytes>;

// A first byte, eleven equal middle bytes and a last byte.
constexpr BlockBytes Pattern(BYTE first, BYTE middle, BYTE last) {
  BlockBytes bytes{};
  bytes.fill(middle);
  bytes.front() = first;
  bytes.back() = last;
  return bytes;
}

// In the banded convention: vertical hatching of two black pixels in four,
// thinned to one in four, and solid lines on every fourth row, removed.
constexpr BlockBytes kHatchA = Pattern(0x06, 0x66, 0x60);
constexpr BlockBytes kThinA = Pattern(0x02, 0x22, 0x20);
constexpr BlockBytes kLinesA = Pattern(0x01, 0xFF, 0xF8);
constexpr BlockBytes kHatchB = Pattern(0x33, 0x33, 0x00);
constexpr BlockBytes kThinB = Pattern(0x11, 0x11, 0x00);
constexpr BlockBytes kLinesB = Pattern(0x0F, 0xFF, 0xC0);
constexpr BlockBytes kHatchC = Pattern(0x19, 0x99, 0x80);
constexpr BlockBytes kThinC = Pattern(0x08, 0x88, 0x80);
constexpr BlockBytes kLinesC = Pattern(0x07, 0xFF, 0xE0);
constexpr BlockBytes kNoLines{};

struct ReplacementBlock {
  size_t column;  // byte column
  size_t firstRow;
  size_t step;  // 1: every row of the span; 4: every fourth row
  BlockBytes expected;
  BlockBytes replacement;
};

constexpr ReplacementBlock kBlocks[] = {
    {76, 1677, 1, kHatchA, kThinA},  {76, 1794, 4, kLinesA, kNoLines},  {475, 1677, 1, kHatchB, kThinB},
    {475, 1794, 4, kLinesB, kNoLines}, {277, 3047, 1, kHatchC, kThinC}, {277, 3164, 4, kLinesC, kNoLines},
    {76, 4748, 1, kHatchA, kThinA},  {76, 4865, 4, kLinesA, kNoLines},  {475, 4748, 1, kHatchB, kThinB},
    {475, 4865, 4, kLinesB, kNoLines},
};

BlockBytes InConvention(const BlockBytes& bytes, PixelConvention convention) {
  BlockBytes out = bytes;
  if (WhiteBit(convention)) {
    for (BYTE& b : out) b = static_cast<BYTE>(~b);
  }
  return out;
}

// Replaces the block when every one of its rows holds the expected bytes.
bool ReplaceBlock(BYTE* page, const ReplacementBlock& block, PixelConvention convention) {
  const BlockBytes expected = InConvention(block.expected, convention);
  const BlockBytes replacement = InConvention(block.replacement, convention);
  const auto rowAt = [&](size_t row) { return page + row * kBlockRowLength + block.column; };
  for (size_t row = block.firstRow; row < block.firstRow + kBlockSpan; row += block.step) {
    if (!std::equal(expected.begin(), expected.end(), rowAt(row))) return false;
  }
  for (size_t row = block.firstRow; row < block.firstRow + kBlockSpan; row += block.step) {
    std::copy(replacement.begin(), replacement.end(), rowAt(row));
  }
  return true;
}

}  // namespace

void Image_ReplacePattern(BYTE* page, int width, int height, PixelConvention convention) {
  if (page == nullptr || width < kMinWidth || height < kMinHeight) return;
  for (const ReplacementBlock& block : kBlocks) {
    if (!ReplaceBlock(page, block, convention)) return;
  }
}
