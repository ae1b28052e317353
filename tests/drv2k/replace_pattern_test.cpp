// The fixed-pattern replacement on a page large enough to hold its blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "drv2k/page/replace_pattern.h"

namespace {

constexpr int kWidth = 4704;  // rows of 588 bytes; the blocks use 596 whatever the page's own
constexpr int kHeight = 6500;
constexpr size_t kBlockRow = 596;

using Bytes = std::array<BYTE, 13>;

Bytes Of(BYTE first, BYTE middle, BYTE last) {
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
std::vector<Block> Blocks() {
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

Bytes Complement(Bytes b, bool complement) {
  if (complement) std::transform(b.begin(), b.end(), b.begin(), [](BYTE v) { return static_cast<BYTE>(~v); });
  return b;
}

void Put(std::vector<BYTE>& page, const Block& block, size_t row, const Bytes& bytes) {
  std::copy(bytes.begin(), bytes.end(), page.begin() + static_cast<long>(row * kBlockRow + block.column));
}

struct ReplaceCase {
  const char* name;
  PixelConvention convention;
  int width, height;
  int brokenBlock;   // the block (from 0) whose last row differs; 10 for none
  int replacedUpTo;  // blocks 0 .. replacedUpTo - 1 come out thinned
};

TEST(ReplacePattern, ThinsTheBlocksUpToTheFirstThatDiffers) {
  const ReplaceCase cases[] = {
      {"all ten blocks, banded", PixelConvention::Banded, kWidth, kHeight, 10, 10},
      {"all ten blocks, unbanded (complemented)", PixelConvention::Unbanded, kWidth, kHeight, 10, 10},
      {"the fourth block differs in its last line", PixelConvention::Banded, kWidth, kHeight, 3, 3},
      {"the first block differs", PixelConvention::Banded, kWidth, kHeight, 0, 0},
      {"a page narrower than 4700 pixels", PixelConvention::Banded, 4699, kHeight, 10, 0},
      {"a page lower than 6500 rows", PixelConvention::Banded, kWidth, 6499, 10, 0},
  };
  const std::vector<Block> blocks = Blocks();
  for (const ReplaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    const bool complement = c.convention == PixelConvention::Unbanded;
    // Background bytes that match nothing, so that a write beside a block shows.
    std::vector<BYTE> page(static_cast<size_t>((c.width + 31) / 32 * 4) * static_cast<size_t>(c.height), 0x5A);
    for (size_t i = 0; i < blocks.size(); ++i) {
      const Block& b = blocks[i];
      size_t last = b.firstRow;
      for (size_t row = b.firstRow; row < b.firstRow + 95; row += b.step) {
        Put(page, b, row, Complement(b.expected, complement));
        last = row;
      }
      if (static_cast<int>(i) == c.brokenBlock) page[last * kBlockRow + b.column + 6] ^= 0x01;
    }
    const std::vector<BYTE> before = page;

    Image_ReplacePattern(page.data(), c.width, c.height, c.convention);

    std::vector<BYTE> expected = before;
    for (int i = 0; i < c.replacedUpTo; ++i) {
      const Block& b = blocks[static_cast<size_t>(i)];
      for (size_t row = b.firstRow; row < b.firstRow + 95; row += b.step)
        Put(expected, b, row, Complement(b.replacement, complement));
    }
    // Only the replaced blocks change: no row between the lines, no byte beside a block.
    EXPECT_TRUE(page == expected);
  }
}

}  // namespace
