// Placing a page unscaled: where the picture lands, what is cut, and that the
// source's row padding never enters the page.
#include "drv2k/page/transforms_place.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/drv2k/support/transforms_pictures.h"

namespace {

using Rows = std::vector<std::string>;

// Runs pictures through the unscaled placement and compares the whole page, pixels and row
// padding, with what is expected. One test walks a table of named cases for both page conventions;
// the other pairs empty, tiny and wider sizes with each other, with and without centring. Each
// page starts out scribbled, so a byte the placement fails to write is likely to show up as a
// wrong pixel or wrong padding.
struct PlaceCase {
  const char* name;
  PixelConvention convention;
  Rows source;
  int width, height;  // destination
  BOOL centre;
  Rows expected;  // '-' marks white
};

// The source's padding holds the non-white bit, so a copy of whole source
// bytes would show it next to the picture.
TEST(PlaceUnscaled, PictureLandsAtItsOffsetWithWhiteAround) {
  const auto banded = PixelConvention::Banded;
  const auto unbanded = PixelConvention::Unbanded;
  const Rows small = {"##..#", "#.#.."};
  // Centring rounds down. A 5-pixel picture on a 40-pixel page has 35 pixels to spare, 17 on the
  // left, cut to two whole bytes: it starts at pixel 16. Its 3 spare rows put it on row 1. On a
  // 20-pixel page the 7 pixels on the left make no whole byte, so it stays at 0.
  const std::vector<PlaceCase> cases = {
      {"at the start", unbanded, small, 12, 3, FALSE, {"##..#-------", "#.#..-------", "------------"}},
      {"at the start, banded", banded, small, 12, 3, FALSE, {"##..#-------", "#.#..-------", "------------"}},
      {"centred: whole bytes across, rows down", banded, small, 40, 5, TRUE,
       {std::string(40, '-'), std::string(16, '-') + "##..#" + std::string(19, '-'),
        std::string(16, '-') + "#.#.." + std::string(19, '-'), std::string(40, '-'), std::string(40, '-')}},
      {"centred less than a byte: no shift", unbanded, small, 20, 2, TRUE,
       {"##..#---------------", "#.#..---------------"}},
      {"a larger source is cut", unbanded, {"#.#.#.#.#.#", "##..##..##.", "###...###.."}, 4, 2, TRUE,
       {"#.#.", "##.."}},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    const bool white = WhiteBit(c.convention);
    const Picture source = Picture::FromRows(c.source, !white);
    Picture page = Picture::Scribbled(c.width, c.height);
    Zooming_Page_100(source.bits.data(), source.width, source.height, source.rowLength, page.bits.data(), c.width,
                     c.height, page.rowLength, c.centre, c.convention);
    // Only '-' depends on the convention: it becomes '#' where white is bit 1. The picture's own
    // '#' and '.' are raw bits and must arrive unchanged.
    Rows expected = c.expected;
    for (std::string& row : expected)
      for (char& pixel : row)
        if (pixel == '-') pixel = white ? '#' : '.';
    EXPECT_EQ(page.Rows(), expected);
    EXPECT_TRUE(page.PaddingIs(white));
  }
}

TEST(PlaceUnscaled, AnySizeStaysInsideItsBuffers) {
  const std::vector<std::pair<int, int>> sizes = {{0, 0}, {1, 1}, {7, 3}, {33, 2}, {64, 4}};
  for (const auto& [sw, sh] : sizes) {
    Picture source = Picture::Scribbled(sw, sh);
    for (const auto& [dw, dh] : sizes) {
      for (const BOOL centre : {FALSE, TRUE}) {
        Picture page = Picture::Scribbled(dw, dh);
        Zooming_Page_100(source.bits.data(), sw, sh, source.rowLength, page.bits.data(), dw, dh, page.rowLength,
                         centre, PixelConvention::Banded);
        // Banded white is bit 0. A size without padding bits passes here whatever happens, so for
        // it the call itself is the test.
        EXPECT_TRUE(page.PaddingIs(false)) << sw << "x" << sh << " onto " << dw << "x" << dh;
      }
    }
  }
}

}  // namespace
