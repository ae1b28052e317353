// Poster tiles: which part of the page each tile covers, in which order the
// tiles come for each orientation, and that a tile never takes in the row
// padding of its source.
#include "drv2k/page/transforms_poster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win/debug.h"
#include "platform/win/sim/debug_capture.h"
#include "tests/drv2k/support/transforms_pictures.h"

// Tests poster printing in two layers: first the rectangle of the source that a tile number stands
// for, then the page made by stretching that rectangle. The rectangle tests compare exact
// coordinates and refusals; the image tests use sources with one black quarter or black padding,
// so that a tile taking a wrong pixel changes its page. Tile numbers start at 1. PrintTo stands
// outside the unnamed namespace so that googletest finds it next to PosterTile and prints readable
// coordinates when a comparison fails.
void PrintTo(const PosterTile& t, std::ostream* os) {
  *os << "{x " << t.firstX << ", row " << t.firstRow << ", " << t.width << " x " << t.height << "}";
}

namespace {

struct GeometryCase {
  const char* name;
  int width, height, tileCount;
  bool landscape;
  PixelConvention convention;
  std::vector<PosterTile> tiles;  // tile 1, 2, ...
};

TEST(PosterTiles, EachTileCoversItsPartInItsOrder) {
  const auto banded = PixelConvention::Banded;
  const auto unbanded = PixelConvention::Unbanded;
  // The left part is rounded up to whole bytes: 4760 pixels are 595 bytes, split into 298 and 297,
  // so 2384 and 2376 pixels. Of 7 rows the picture's upper half gets 4. That half starts at row 3
  // when the bottom row comes first in memory and at row 0 otherwise. A 2-pixel page fills just
  // one byte, which leaves the right tile with width 0 at x 2.
  const std::vector<GeometryCase> cases = {
      {"2 tiles, landscape", 7008, 10, 2, true, unbanded, {{0, 0, 3504, 10}, {3504, 0, 3504, 10}}},
      {"2 tiles, portrait", 7008, 10, 2, false, unbanded, {{3504, 0, 3504, 10}, {0, 0, 3504, 10}}},
      {"2 tiles, halves not whole bytes", 4760, 3, 2, true, unbanded, {{0, 0, 2384, 3}, {2384, 0, 2376, 3}}},
      {"4 tiles, portrait, bottom row first",
       4760,
       7,
       4,
       false,
       unbanded,
       {{0, 3, 2384, 4}, {2384, 3, 2376, 4}, {0, 0, 2384, 3}, {2384, 0, 2376, 3}}},
      {"4 tiles, landscape, bottom row first",
       4760,
       7,
       4,
       true,
       unbanded,
       {{2384, 3, 2376, 4}, {2384, 0, 2376, 3}, {0, 3, 2384, 4}, {0, 0, 2384, 3}}},
      {"4 tiles, portrait, top row first",
       4760,
       7,
       4,
       false,
       banded,
       {{0, 0, 2384, 4}, {2384, 0, 2376, 4}, {0, 4, 2384, 3}, {2384, 4, 2376, 3}}},
      {"2 tiles of a page narrower than a byte", 2, 1, 2, true, unbanded, {{0, 0, 2, 1}, {2, 0, 0, 1}}},
  };
  for (const GeometryCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (int tile = 1; tile <= c.tileCount; ++tile) {
      // Starting from -1 shows a field that the call leaves unset.
      PosterTile part{-1, -1, -1, -1};
      ASSERT_TRUE(GetPosterTile(c.width, c.height, tile, c.tileCount, c.landscape, c.convention, part));
      EXPECT_EQ(part, c.tiles[tile - 1]) << "tile " << tile;
    }
  }
}

// Only an undefined tile count is reported; a tile number outside the count
// is refused quietly.
TEST(PosterTiles, UndefinedTilesAreRefused) {
  const Picture source = Picture::Uniform(16, 4, false);
  for (const auto& [tile, count] : std::vector<std::pair<int, int>>{{1, 1}, {1, 3}, {0, 2}, {3, 2}, {5, 4}}) {
    // Each pair gets its own capture, so lines from an earlier pair cannot count for a later one.
    const DebugCapture debug;
    PosterTile part{};
    EXPECT_FALSE(GetPosterTile(16, 4, tile, count, false, PixelConvention::Unbanded, part));
    Picture page = Picture::Scribbled(8, 4);
    // A refused tile must leave the page as it was, so the scribble is kept for comparison.
    const std::vector<BYTE> before = page.bits;
    EXPECT_FALSE(PosterImage(source.bits.data(), 16, 4, source.rowLength, page.bits.data(), 8, 4, page.rowLength,
                             tile, count, false, PixelConvention::Unbanded));
    EXPECT_EQ(page.bits, before) << "tile " << tile << " of " << count;
    const bool countUndefined = count != 2 && count != 4;
    // Both refused calls run under the same capture, yet an undefined count must give exactly one
    // line, not one from each call. Tile 3 of 2 gives none, since 2 is a defined count.
    EXPECT_EQ(debug.Lines(), countUndefined ? std::vector<std::string>{"OEMUNI:  (PosterImage) not defined poster page \r\n"}
                                            : std::vector<std::string>{});
  }
}

// One quarter of the source is black at a time; each tile's page is all
// black exactly when the tile covers that quarter.
TEST(PosterImages, EachTileStretchesItsQuarterOverTheWholePage) {
  enum Quarter { LowerLeft, LowerRight, UpperLeft, UpperRight };
  const std::vector<Quarter> portraitOrder = {UpperLeft, UpperRight, LowerLeft, LowerRight};
  // Portrait goes along the upper half and then the lower; landscape goes down the right half and
  // then the left.
  const std::vector<Quarter> landscapeOrder = {UpperRight, LowerRight, UpperLeft, LowerLeft};
  for (const bool landscape : {false, true}) {
    for (const Quarter black : {LowerLeft, LowerRight, UpperLeft, UpperRight}) {
      // Unbanded: bit 0 is black and the first rows in memory are the lower half.
      Picture source = Picture::Uniform(16, 8, true);
      // Each comparison matches a side of the pixel with the side of the black quarter. For
      // UpperRight this blackens pixels 8 to 15 of rows 4 to 7.
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
          if ((x >= 8) == (black == LowerRight || black == UpperRight) &&
              (y >= 4) == (black == UpperLeft || black == UpperRight))
            PutPixel(source.Row(y), x, false);
      for (int tile = 1; tile <= 4; ++tile) {
        // An 8 by 4 quarter goes onto 20 by 6 pixels, a stretch of 2.5 across and 1.5 down, so
        // rounding at the quarter's edges is tested too.
        Picture page = Picture::Scribbled(20, 6);
        ASSERT_TRUE(PosterImage(source.bits.data(), 16, 8, source.rowLength, page.bits.data(), 20, 6,
                                page.rowLength, tile, 4, landscape, PixelConvention::Unbanded));
        const bool covered = (landscape ? landscapeOrder : portraitOrder)[tile - 1] == black;
        EXPECT_TRUE(page.AllPixelsAre(!covered))
            << (landscape ? "landscape" : "portrait") << ", tile " << tile << ", black quarter " << black;
        EXPECT_TRUE(page.PaddingIs(true));
      }
    }
  }
}

// A white page of 12 pixels whose row padding is black: the right tiles
// hold pixels 8..11 only, so their pages stay white.
TEST(PosterImages, RightTilesNeverTakeInTheRowPadding) {
  const Picture source = Picture::FromRows({"############", "############"}, false);
  for (const int count : {2, 4}) {
    for (int tile = 1; tile <= count; ++tile) {
      Picture page = Picture::Scribbled(40, 4);
      // The orientation alternates with the tile number. With two tiles both calls therefore take
      // the right half, which portrait gives to tile 1 and landscape to tile 2. With four, tile 2
      // is the one that lies on the right.
      ASSERT_TRUE(PosterImage(source.bits.data(), 12, 2, source.rowLength, page.bits.data(), 40, 4, page.rowLength,
                              tile, count, tile % 2 == 0, PixelConvention::Unbanded));
      EXPECT_TRUE(page.AllPixelsAre(true)) << "tile " << tile << " of " << count;
    }
  }
}

TEST(PosterImages, AnySizeStaysInsideItsBuffers) {
  const std::vector<std::pair<int, int>> sizes = {{0, 0}, {1, 1}, {2, 3}, {9, 1}, {33, 5}};
  for (const auto& [sw, sh] : sizes) {
    Picture source = Picture::Scribbled(sw, sh);
    for (const auto& [dw, dh] : sizes) {
      for (const int count : {2, 4}) {
        for (int tile = 1; tile <= count; ++tile) {
          Picture page = Picture::Scribbled(dw, dh);
          // An empty source or page is no error: the call must still succeed as long as the tile
          // and count are defined.
          EXPECT_TRUE(PosterImage(source.bits.data(), sw, sh, source.rowLength, page.bits.data(), dw, dh,
                                  page.rowLength, tile, count, true, PixelConvention::Banded));
          EXPECT_TRUE(page.PaddingIs(false)) << sw << "x" << sh << " onto " << dw << "x" << dh << ", tile " << tile;
        }
      }
    }
  }
}

}  // namespace
