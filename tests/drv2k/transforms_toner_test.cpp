// Toner saving on a solid black area, for both page paths.
#include "drv2k/page/transforms_toner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/drv2k/support/transforms_pictures.h"

namespace {

using Rows = std::vector<std::string>;

// Rows in memory order: every other row keeps the first, third, fifth and
// seventh pixel of each byte, the rows between turn white; a quarter of the
// black pixels print. 'B' marks black, '.' white.
const Rows kSaved = {"B.B.B.B.B.B", "...........", "B.B.B.B.B.B"};

Rows AsBits(const Rows& picture, bool white) {
  Rows bits = picture;
  for (std::string& row : bits)
    for (char& pixel : row) pixel = (pixel == 'B') != white ? '#' : '.';
  return bits;
}

TEST(TonerSave, SolidBlackKeepsAQuarterOfItsPixels) {
  for (const PixelConvention convention : {PixelConvention::Banded, PixelConvention::Unbanded}) {
    const bool white = WhiteBit(convention);
    const Rows solid(3, std::string(11, 'B'));
    Picture page = Picture::FromRows(AsBits(solid, white), white);
    TonerSaveMode(TONER_SAVE_MODE_75, page.width, page.height, page.rowLength, page.bits.data(), convention);
    EXPECT_EQ(page.Rows(), AsBits(kSaved, white)) << (white ? "unbanded" : "banded");
    EXPECT_TRUE(page.PaddingIs(white));
  }
}

TEST(TonerSave, WhiteAreasAndOtherModesStayAsTheyAre) {
  Picture white = Picture::Uniform(40, 3, true);
  TonerSaveMode(TONER_SAVE_MODE_75, 40, 3, white.rowLength, white.bits.data(), PixelConvention::Unbanded);
  EXPECT_EQ(white.bits, Picture::Uniform(40, 3, true).bits);

  Picture black = Picture::Uniform(40, 3, true);
  TonerSaveMode(50, 40, 3, black.rowLength, black.bits.data(), PixelConvention::Banded);
  EXPECT_EQ(black.bits, Picture::Uniform(40, 3, true).bits);
}

}  // namespace
