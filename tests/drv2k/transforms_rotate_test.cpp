// Quarter and half turns, mirrors and in-place half turns of a one-bit page,
// on an asymmetric picture whose row padding holds the non-white bit.
#include "drv2k/page/transforms_rotate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/drv2k/support/transforms_pictures.h"

namespace {

using Rows = std::vector<std::string>;

// Turns and mirrors one small picture that has no symmetry, so that a wrong direction or a swapped
// axis gives a different result. The turns write to a separate page, which is scribbled first and
// may be larger or smaller than the turned picture; the mirrors and in-place half turns change
// their own buffer. Each group also checks the row padding, because the operations treat it
// differently: some whiten it, one keeps it and one moves it along with its row.
const Rows kPicture = {
    "##...",
    "#....",
    "#.#..",
};

using TurnFunction = void (*)(const BYTE*, int, int, int, BYTE*, int, int, int, PixelConvention);

struct TurnCase {
  const char* name;
  TurnFunction turn;
  PixelConvention convention;
  int width, height;  // destination
  Rows expected;
};

TEST(Turns, EachTurnMovesEveryPixelAndFillsTheRestWhite) {
  const auto banded = PixelConvention::Banded;
  const auto unbanded = PixelConvention::Unbanded;
  // With 5 by 3 source pixels, 90 sends (x, y) to (2 - y, x), 270 to (y, 4 - x) and 180 to (4 - x,
  // 2 - y). A larger page holds the result at its top left. For a smaller page the source is cut
  // first, to the leading pixels and rows that fit, and then turned: 90 onto 2 by 3 uses source
  // rows 0 and 1, so source pixel (1, 0) lands at (1, 1).
  const std::vector<TurnCase> cases = {
      {"90", Rotate_090_do, banded, 3, 5, {"###", "..#", "#..", "...", "..."}},
      {"270", Rotate_270_do, banded, 3, 5, {"...", "...", "..#", "#..", "###"}},
      {"180", Rotate_180_do, banded, 5, 3, {"..#.#", "....#", "...##"}},
      {"90 onto a larger page", Rotate_090_do, banded, 4, 6, {"###.", "..#.", "#...", "....", "....", "...."}},
      {"90 onto a larger unbanded page", Rotate_090_do, unbanded, 4, 6,
       {"####", "..##", "#..#", "...#", "...#", "####"}},
      {"270 onto a larger page", Rotate_270_do, banded, 4, 6, {"...", "...", "..#", "#..", "###", "...."}},
      {"180 onto a larger unbanded page", Rotate_180_do, unbanded, 6, 4, {"..#.##", "....##", "...###", "######"}},
      {"90 onto a smaller page", Rotate_090_do, banded, 2, 3, {"##", ".#", ".."}},
      {"270 onto a smaller page", Rotate_270_do, banded, 2, 3, {"..", "#.", "##"}},
      {"180 onto a smaller page", Rotate_180_do, banded, 4, 2, {"...#", "..##"}},
  };
  for (const TurnCase& c : cases) {
    SCOPED_TRACE(c.name);
    const bool white = WhiteBit(c.convention);
    const Picture source = Picture::FromRows(kPicture, !white);
    Picture page = Picture::Scribbled(c.width, c.height);
    c.turn(source.bits.data(), source.width, source.height, source.rowLength, page.bits.data(), c.width, c.height,
           page.rowLength, c.convention);
    Rows expected = c.expected;
    // Some expected rows are written shorter than the page; they are filled up with white here.
    for (std::string& row : expected) row.resize(c.width, white ? '#' : '.');
    EXPECT_EQ(page.Rows(), expected);
    EXPECT_TRUE(page.PaddingIs(white));
  }
}

TEST(Mirrors, HorizontalMirrorReversesPixelsAndKeepsPadding) {
  for (const bool padding : {false, true}) {
    Picture picture = Picture::FromRows(kPicture, padding);
    // Five pixels do not fill a byte, so the reversal has to stop inside it. Trying both padding
    // values catches a mirror that sets the padding to a fixed bit.
    Image_HMirror(picture.bits.data(), picture.width, picture.rowLength, picture.height);
    EXPECT_EQ(picture.Rows(), (Rows{"...##", "....#", "..#.#"}));
    EXPECT_TRUE(picture.PaddingIs(padding));
  }
}

TEST(Mirrors, VerticalMirrorSwapsWholeRows) {
  Picture picture = Picture::FromRows({"#....", ".#...", "..#..", "...#."}, false);
  PutPixel(picture.Row(0), 31, true);  // padding travels with its row
  // No row length is passed, so the function has to work it out from the width and must arrive at
  // the same padded length as Picture.
  Image_VMirror(picture.bits.data(), picture.width, picture.height);
  EXPECT_EQ(picture.Rows(), (Rows{"...#.", "..#..", ".#...", "#...."}));
  EXPECT_TRUE(GetPixel(picture.Row(3), 31));
}

// The 100-pixel rows leave 28 padding bits; the source's padding holds the
// non-white bit, the half turn must give white padding for its own page path.
TEST(Mirrors, HalfTurnInPlaceTurnsThePictureAndWhitensThePadding) {
  struct Case {
    const char* name;
    void (*turn)(BYTE*, int, int);
    bool white;
  };
  for (const Case& c : {Case{"banded", Image_head2back_Color, false}, Case{"unbanded", Image_head2back, true}}) {
    SCOPED_TRACE(c.name);
    Rows rows = kPicture;
    for (std::string& row : rows) row.resize(100, c.white ? '#' : '.');
    // A mark on the last pixel puts non-white at both ends of row 0. It must arrive at pixel 0 of
    // row 2, which a turn that misjudges the 100-pixel width would miss.
    rows[0][99] = c.white ? '.' : '#';
    Picture picture = Picture::FromRows(rows, !c.white);
    c.turn(picture.bits.data(), 100, 3);

    Rows expected(3, std::string(100, c.white ? '#' : '.'));
    // The middle row of three has no partner and must be reversed within itself: its pixel 0 goes
    // to pixel 99.
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 100; ++x) expected[2 - y][99 - x] = rows[y][x];
    EXPECT_EQ(picture.Rows(), expected);
    EXPECT_TRUE(picture.PaddingIs(c.white));
  }
}

// Empty and odd sizes, and destinations of every other size: every call
// stays inside its buffers (the sanitizer build checks).
TEST(Turns, AnySizeStaysInsideItsBuffers) {
  // Widths 31, 32 and 33 lie on both sides of a full 32-bit row, with one padding bit, none, and
  // 31.
  const std::vector<std::pair<int, int>> sizes = {{0, 0}, {1, 1}, {1, 3}, {31, 2}, {32, 1}, {33, 3}};
  for (const auto& [sw, sh] : sizes) {
    Picture source = Picture::Scribbled(sw, sh);
    for (const auto& [dw, dh] : sizes) {
      for (const TurnFunction turn : {Rotate_090_do, Rotate_270_do, Rotate_180_do}) {
        Picture page = Picture::Scribbled(dw, dh);
        turn(source.bits.data(), sw, sh, source.rowLength, page.bits.data(), dw, dh, page.rowLength,
             PixelConvention::Unbanded);
        EXPECT_TRUE(page.PaddingIs(true)) << sw << "x" << sh << " onto " << dw << "x" << dh;
      }
    }
    Picture inPlace = Picture::Scribbled(sw, sh);
    Image_HMirror(inPlace.bits.data(), sw, inPlace.rowLength, sh);
    Image_VMirror(inPlace.bits.data(), sw, sh);
    Image_head2back(inPlace.bits.data(), sw, sh);
    Image_head2back_Color(inPlace.bits.data(), sw, sh);
    // This depends on the order of the calls: Image_head2back leaves padding bits of 1, and
    // Image_head2back_Color, coming last, must set them to 0.
    EXPECT_TRUE(inPlace.PaddingIs(false));
  }
}

}  // namespace
