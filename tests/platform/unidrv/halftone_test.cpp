// Unidrv's halftone for a one-bit device, row by row: each pixel against the
// threshold at its place on the page, in the device's pattern or GDI's
// ordered one; expected bytes worked out by hand (a set bit is white, the
// first pixel in the top bit, the row padded white to 32 bits).
#include "platform/unidrv/sim/halftone.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Rgb {
  BYTE r, g, b;
};

static_assert(sizeof(Rgb) == 3, "pixels lie side by side as a row");

constexpr Rgb kWhite{0xFF, 0xFF, 0xFF};
constexpr Rgb kBlack{0, 0, 0};

std::vector<Rgb> Repeat(Rgb pixel, size_t count) { return std::vector<Rgb>(count, pixel); }

struct HalftoneCase {
  const char* name;
  std::vector<BYTE> pattern;  // none: GDI's ordered pattern
  ULONG columns;
  std::vector<Rgb> pixels;
  LONG x0;
  LONG y;
  std::vector<BYTE> expected;
};

// A 3 x 2 device pattern: row 0 {255, 0, 100}, row 1 {50, 200, 128}.
const std::vector<BYTE> kSmallPattern = {255, 0, 100, 50, 200, 128};
// Gray 75, 149 and 29 are what pure red, green and blue weigh.
const std::vector<BYTE> kWeightPattern = {75, 149, 29, 74, 148, 28};

class OneBitRows : public ::testing::TestWithParam<HalftoneCase> {};

TEST_P(OneBitRows, FollowThePatternAtThePagePosition) {
  const HalftoneCase& c = GetParam();
  GDIINFO gdi{};
  if (!c.pattern.empty()) {
    gdi.ulHTPatternSize = HT_PATSIZE_USER;
    gdi.pHTPatA = const_cast<BYTE*>(c.pattern.data());
    gdi.cxHTPat = c.columns;
    gdi.cyHTPat = static_cast<ULONG>(c.pattern.size()) / c.columns;
  }
  OneBitHalftone halftone(gdi);
  std::vector<BYTE> bits(c.expected.size() + 1, 0x5A);  // one byte past the row stays untouched
  halftone.Row(&c.pixels[0].r, static_cast<LONG>(c.pixels.size()), c.x0, c.y, bits.data());
  EXPECT_EQ(std::vector<BYTE>(bits.begin(), bits.end() - 1), c.expected);
  EXPECT_EQ(bits.back(), 0x5A);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OneBitRows,
    ::testing::Values(
        // Gray 128 against ordered row 0 {2, 130, 34, 162, 10, 138, 42, 170}.
        HalftoneCase{"OrderedRow0", {}, 0, Repeat({128, 128, 128}, 8), 0, 0, {0xAA, 0xFF, 0xFF, 0xFF}},
        // Row 9 is pattern row 1 {194, 66, 226, 98, 202, 74, 234, 106}.
        HalftoneCase{"OrderedRow9", {}, 0, Repeat({128, 128, 128}, 8), 0, 9, {0x55, 0xFF, 0xFF, 0xFF}},
        // From column 3: {162, 10, 138, 42, 170, 2, 130, 34}.
        HalftoneCase{"OrderedFromColumn3", {}, 0, Repeat({128, 128, 128}, 8), 3, 0, {0x55, 0xFF, 0xFF, 0xFF}},
        // Pure white is white even at 255; near white (gray 254) is not;
        // gray equal to the threshold is black.
        HalftoneCase{"DeviceRow0",
                     kSmallPattern,
                     3,
                     {kWhite, {255, 255, 254}, {100, 100, 100}, {255, 255, 254}, kBlack},
                     0,
                     0,
                     {0xC7, 0xFF, 0xFF, 0xFF}},
        HalftoneCase{"DeviceRow3",
                     kSmallPattern,
                     3,
                     {kWhite, {255, 255, 254}, {100, 100, 100}, {255, 255, 254}, kBlack},
                     0,
                     3,
                     {0xD7, 0xFF, 0xFF, 0xFF}},
        // Gray 101 from column 2 of row 0: thresholds 100, 255, 0 again and
        // again, so every third pixel (x = 1, 4, ...) is black; 37 pixels
        // take 8 bytes.
        HalftoneCase{"DeviceRowAcrossBytes",
                     kSmallPattern,
                     3,
                     Repeat({101, 101, 101}, 37),
                     2,
                     0,
                     {0xB6, 0xDB, 0x6D, 0xB6, 0xDF, 0xFF, 0xFF, 0xFF}},
        HalftoneCase{"BlankRow", kSmallPattern, 3, Repeat(kWhite, 37), 0, 0,
                     {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        HalftoneCase{"BlankButTheLastPixel",
                     kSmallPattern,
                     3,
                     [] {
                       std::vector<Rgb> row = Repeat(kWhite, 37);
                       row.back() = kBlack;
                       return row;
                     }(),
                     0,
                     0,
                     {0xFF, 0xFF, 0xFF, 0xFF, 0xF7, 0xFF, 0xFF, 0xFF}},
        // Red, green and blue at their own gray are black, one above white.
        HalftoneCase{"ColourWeights",
                     kWeightPattern,
                     6,
                     {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}},
                     0,
                     0,
                     {0x1F, 0xFF, 0xFF, 0xFF}}),
    [](const ::testing::TestParamInfo<HalftoneCase>& info) { return info.param.name; });

// The halftone keeps its own copy of the pattern the device was enabled
// with, and lays it anew for rows of another width or start.
TEST(OneBitHalftone, KeepsThePatternAndFollowsTheRowsPlace) {
  std::vector<BYTE> pattern = kSmallPattern;
  GDIINFO gdi{};
  gdi.ulHTPatternSize = HT_PATSIZE_USER;
  gdi.pHTPatA = pattern.data();
  gdi.cxHTPat = 3;
  gdi.cyHTPat = 2;
  OneBitHalftone halftone(gdi);
  pattern.assign(pattern.size(), 0);
  const std::vector<Rgb> gray = Repeat({101, 101, 101}, 8);
  BYTE bits[4];
  halftone.Row(&gray[0].r, 8, 2, 0, bits);  // thresholds 100, 255, 0, ...
  EXPECT_EQ(bits[0], 0xB6);
  halftone.Row(&gray[0].r, 8, 0, 0, bits);  // 255, 0, 100, ...
  EXPECT_EQ(bits[0], 0x6D);
  halftone.Row(&gray[0].r, 5, 0, 0, bits);
  EXPECT_EQ(bits[0], 0x6F);
}

}  // namespace
