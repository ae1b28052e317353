// The fixed-pattern replacement on a page large enough to hold its blocks.
#include <gtest/gtest.h>

#include <vector>

#include "drv2k/page/replace_pattern.h"
#include "tests/drv2k/support/replacement_blocks.h"

namespace {

using namespace replacement;

constexpr int kWidth = 4704;  // rows of 588 bytes; the blocks use 596 whatever the page's own
constexpr int kHeight = 6500;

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
      const std::vector<size_t> rows = Rows(b);
      for (size_t row : rows) Put(page.data(), b, row, Complement(b.expected, complement));
      if (static_cast<int>(i) == c.brokenBlock) page[rows.back() * kBlockRow + b.column + 6] ^= 0x01;
    }
    const std::vector<BYTE> before = page;

    Image_ReplacePattern(page.data(), c.width, c.height, c.convention);

    std::vector<BYTE> expected = before;
    for (int i = 0; i < c.replacedUpTo; ++i) {
      const Block& b = blocks[static_cast<size_t>(i)];
      for (size_t row : Rows(b)) Put(expected.data(), b, row, Complement(b.replacement, complement));
    }
    // Only the replaced blocks change: no row between the lines, no byte beside a block.
    EXPECT_TRUE(page == expected);
  }
}

}  // namespace
