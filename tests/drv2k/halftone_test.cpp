// Halftoning of a band to one bit: the threshold matrices, gray levels
// against thresholds, the phases carried from band to band, the landscape
// quarter turn, and one-bit bands.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>
#include <vector>

#include "drv2k/band/band_workers.h"
#include "drv2k/band/halftone_band.h"
#include "drv2k/band/threshold_array.h"
#include "drv2k/band/threshold_matrix.h"
#include "tests/drv2k/support/page_host.h"

namespace {

// Memory asked for by threads other than the test's own while counting.
std::atomic<bool> counting{false};
std::atomic<int> othersAllocations{0};
std::thread::id testThread;

}  // namespace

void* operator new(std::size_t size) {
  if (counting.load() && std::this_thread::get_id() != testThread) ++othersAllocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// Not inlined, so that the compiler does not pair a free with a new.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// A band of 24-bit pixels, each row padded with 0x00 bytes (which would
// print black if they were read).
struct ColorBand {
  int cx, cy;
  size_t stride;
  std::vector<BYTE> bytes;
  ColorBand(int w, int h) : cx(w), cy(h), stride(static_cast<size_t>((w * 3 + 3) / 4 * 4)), bytes(stride * h, 0) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) Set(x, y, 255, 255, 255);
  }
  void Set(int x, int y, BYTE b0, BYTE b1, BYTE b2) {
    BYTE* p = &bytes[static_cast<size_t>(y) * stride + 3 * static_cast<size_t>(x)];
    p[0] = b0, p[1] = b1, p[2] = b2;
  }
  void Gray(int y, BYTE v) {
    for (int x = 0; x < cx; ++x) Set(x, y, v, v, v);
  }
  BandSource Source() const { return {bytes.data(), stride, cx, cy, cy}; }
};

ThresholdMatrix Fixed() { return BuildThresholdMatrix(0, 600); }

std::vector<BYTE> Row(const BandRows& rows, int r) {
  auto first = rows.bytes.begin() + static_cast<long>(rows.rowLength) * r;
  return {first, first + static_cast<long>(rows.rowLength)};
}

TEST(Halftone, ColorRowsAgainstTheFixedMatrixByHand) {
  ColorBand band(20, 5);
  band.Gray(0, 100);  // row 0 prints where the threshold is 100 or more
  band.Gray(1, 254);  // row 1: only where the threshold is 254 or 255
  band.Gray(2, 254);
  band.Set(0, 3, 255, 255, 254);  // gray 254: black under row 3's 255
  band.Set(2, 3, 255, 0, 0);      // gray 75: the first byte weighs 76
  band.Set(3, 3, 0, 0, 255);      // gray 29: the third byte weighs 30
  band.Set(8, 3, 255, 255, 255);  // pure white never prints, even under 255
  band.Set(0, 4, 164, 164, 164);  // gray equal to the threshold prints
  band.Set(1, 4, 215, 215, 215);  // one above it does not
  band.Set(2, 4, 249, 249, 249);

  const BandRows rows = HalftoneColorBand(band.Source(), false, Fixed(), {});
  ASSERT_EQ(rows.rowLength, 4u);
  ASSERT_EQ(rows.rows, 5);
  // Row 0 thresholds: 19 36 144 205 254 253 138 12 | 16 32 149 194 254 254 143 14 | 19 36 144 205.
  EXPECT_EQ(Row(rows, 0), (std::vector<BYTE>{0x3E, 0x3E, 0x30, 0x00}));
  // Row 1 has no threshold of 254 or more.
  EXPECT_EQ(Row(rows, 1), (std::vector<BYTE>{0x00, 0x00, 0x00, 0x00}));
  // Row 2: 244 102 20 2 2 154 251 252 | 239 112 25 5 6 158 252 253 | ...: none reaches 254 either.
  EXPECT_EQ(Row(rows, 2), (std::vector<BYTE>{0x00, 0x00, 0x00, 0x00}));
  // Row 3: 255 255 134 11 15 29 150 189 | 255 255 ...: x 0 (255), x 2 (75 <= 134); x 3 (29 > 11) stays white.
  EXPECT_EQ(Row(rows, 3), (std::vector<BYTE>{0xA0, 0x00, 0x00, 0x00}));
  // Row 4: 164 214 249 176 ...: x 0 (164 <= 164) and x 2 (249 <= 249) print, x 1 (215 > 214) does not.
  EXPECT_EQ(Row(rows, 4), (std::vector<BYTE>{0xA0, 0x00, 0x00, 0x00}));
}

// White rows are skipped whole: a single black pixel at any place of a row,
// also among its last bytes, still prints, and the zero padding after a white
// row's pixels never does.
TEST(Halftone, OneBlackPixelAnywhereInARow) {
  ColorBand band(17, 18);  // 51 bytes of pixels and 1 of padding a row; the last row white
  for (int y = 0; y < 17; ++y) band.Set(y, y, 0, 0, 0);
  for (const bool landscape : {false, true}) {
    SCOPED_TRACE(landscape ? "landscape" : "portrait");
    const BandRows rows = HalftoneColorBand(band.Source(), landscape, Fixed(), {});
    std::vector<BYTE> expected(rows.bytes.size(), 0);
    // Pixel (y, y) lands on row y either way: portrait in column y, landscape
    // in column cy - 1 - y.
    for (int y = 0; y < 17; ++y) {
      const int column = landscape ? band.cy - 1 - y : y;
      expected[rows.rowLength * static_cast<size_t>(y) + static_cast<size_t>(column / 8)] |=
          static_cast<BYTE>(0x80 >> (column % 8));
    }
    EXPECT_EQ(rows.bytes, expected);
  }
}

// Every pixel of wide bands of mixed colours against the gray rule worked
// out here pixel by pixel: gray = (76 b0 + 150 b1 + 30 b2) >> 8 prints where
// it is at most the pixel's threshold, pure white never. The colours take in
// white, whites one step off, grays equal to and one above their threshold;
// one width is whole groups of 32 pixels whose last row ends on the band's
// last byte, one ends before row padding, and one is wider than a page at
// 1200 dpi, more than a thread halftones in one run; the bands are halftoned
// alone and shared among threads.
TEST(Halftone, EveryPixelOfWideBandsFollowsTheGrayRule) {
  const ThresholdMatrix matrices[] = {Fixed(), BuildThresholdMatrix(3, 600)};
  const HalftonePhase phase{5, 7};
  for (const int cx : {320, 301, 10203}) {
    ColorBand band(cx, 37);
    unsigned seed = 12345;
    const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int y = 0; y < band.cy; ++y) {
      for (int x = 0; x < band.cx; ++x) {
        const BYTE v = static_cast<BYTE>(next());
        switch (next() % 6) {
          case 0: band.Set(x, y, 255, 255, 255); break;
          case 1: band.Set(x, y, 255, static_cast<BYTE>(254 + (x & 1)), static_cast<BYTE>(255 - (x & 1))); break;
          case 2: band.Set(x, y, v, v, v); break;
          default: band.Set(x, y, v, static_cast<BYTE>(next()), static_cast<BYTE>(next())); break;
        }
      }
    }
    band.Gray(3, 0);    // a row all black
    band.Gray(4, 255);  // and one all white, which the halftone passes over whole
    for (const int y : {5, 6, 7}) {
      band.Gray(y, 255);  // white rows but for one black pixel, early, midway or last
      band.Set(y == 5 ? 0 : y == 6 ? 100 : cx - 1, y, 0, 0, 0);
    }
    for (const ThresholdMatrix& matrix : matrices) {
      for (const bool landscape : {false, true}) {
        BandRows expected;
        expected.rowLength = (static_cast<size_t>(landscape ? band.cy : band.cx) + 31) / 32 * 4;
        expected.rows = landscape ? band.cx : band.cy;
        expected.bytes.assign(expected.rowLength * static_cast<size_t>(expected.rows), 0);
        for (int y = 0; y < band.cy; ++y) {
          for (int x = 0; x < band.cx; ++x) {
            const BYTE* p = &band.bytes[static_cast<size_t>(y) * band.stride + 3 * static_cast<size_t>(x)];
            const int r = landscape ? y % matrix.height : static_cast<int>((phase.rowPhase + y) % matrix.height);
            const int c = landscape ? static_cast<int>((phase.colPhase + x) % matrix.width) : x % matrix.width;
            const int gray = (76 * p[0] + 150 * p[1] + 30 * p[2]) >> 8;
            const bool white = p[0] == 255 && p[1] == 255 && p[2] == 255;
            if (white || gray > matrix.cells[static_cast<size_t>(r * matrix.width + c)]) continue;
            const int row = landscape ? x : y;
            const int column = landscape ? band.cy - 1 - y : x;
            expected.bytes[static_cast<size_t>(row) * expected.rowLength + static_cast<size_t>(column / 8)] |=
                static_cast<BYTE>(0x80 >> (column % 8));
          }
        }
        for (const int helpers : {0, 3}) {
          SCOPED_TRACE(::testing::Message() << cx << " wide, matrix " << matrix.width << (landscape ? ", landscape" : "")
                                            << ", " << helpers << " helpers");
          SetBandHelpersForTests(helpers);
          const BandRows rows = HalftoneColorBand(band.Source(), landscape, matrix, phase, ShareBandWork);
          EXPECT_EQ(rows.rowLength, expected.rowLength);
          EXPECT_EQ(rows.rows, expected.rows);
          EXPECT_TRUE(rows.bytes == expected.bytes);
        }
      }
    }
  }
  SetBandHelpersForTests(-1);
}

// The helpers halftone with buffers on their own stacks: a thread that asked
// the C library for memory would be given a heap of its own, 64 MB of
// address space that a process under a memory limit may not have.
TEST(Halftone, TheHelpersAskForNoMemory) {
  ColorBand band(5000, 64);
  for (int y = 0; y < band.cy; ++y) band.Gray(y, 128);
  const ThresholdMatrix matrix = Fixed();
  SetBandHelpersForTests(3);
  testThread = std::this_thread::get_id();
  for (const bool landscape : {false, true}) {
    counting = true;
    const BandRows rows = HalftoneColorBand(band.Source(), landscape, matrix, {0, 0}, ShareBandWork);
    counting = false;
    EXPECT_NE(std::count(rows.bytes.begin(), rows.bytes.end(), 0), static_cast<long>(rows.bytes.size()));
  }
  EXPECT_EQ(othersAllocations.load(), 0);
  SetBandHelpersForTests(-1);
}

TEST(Halftone, PhaseCarriesTheMatrixPositionToTheNextBand) {
  const ThresholdMatrix matrix = Fixed();
  HalftonePhase phase;
  AdvanceHalftonePhase(phase, 100, matrix);
  EXPECT_EQ(phase.rowPhase, 4u);  // 100 mod 12
  EXPECT_EQ(phase.colPhase, 4u);  // 100 mod 16
  AdvanceHalftonePhase(phase, 100, matrix);
  EXPECT_EQ(phase.rowPhase, 8u);

  // A portrait band after a band of 100 rows starts at matrix row 4:
  // 164 214 249 176 82 62 59 129 | 170 223 251 182 93 72 50 125.
  ColorBand band(16, 1);
  band.Gray(0, 150);
  HalftonePhase afterOneBand;
  AdvanceHalftonePhase(afterOneBand, 100, matrix);
  EXPECT_EQ(Row(HalftoneColorBand(band.Source(), false, matrix, afterOneBand), 0),
            (std::vector<BYTE>{0xF0, 0xF0, 0x00, 0x00}));
  // A landscape band takes the column from colPhase and the row from y alone:
  // column 4 on of row 0 is 254 253 138 12 16 32 149 194 254 254 143 14 19 36 144 205.
  const BandRows turned = HalftoneColorBand(band.Source(), true, matrix, afterOneBand);
  ASSERT_EQ(turned.rows, 16);
  const bool expected[16] = {1, 1, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 1};
  for (int x = 0; x < 16; ++x) EXPECT_EQ(turned.bytes[turned.rowLength * x] >> 7, expected[x]) << x;
}

// After a band of 30 rows the two phases part: the row phase is 30 mod 12 =
// 6, the column phase 30 mod 16 = 14.
TEST(Halftone, BandsOf30RowsMoveRowAndColumnPhasesApart) {
  const ThresholdMatrix matrix = Fixed();
  HalftonePhase phase;
  AdvanceHalftonePhase(phase, 30, matrix);
  EXPECT_EQ(phase.rowPhase, 6u);
  EXPECT_EQ(phase.colPhase, 14u);

  ColorBand band(16, 1);
  band.Gray(0, 140);
  // Portrait: matrix row 6, 16 33 151 192 254 254 140 13 | 18 41 146 199 254 254 136 12.
  EXPECT_EQ(Row(HalftoneColorBand(band.Source(), false, matrix, phase), 0), (std::vector<BYTE>{0x3E, 0x3C, 0x00, 0x00}));
  // Landscape: matrix row 0 from column 14 on, 143 14 19 36 144 205 254 253 138 12 16 32 149 194 254 254
  // (from column 6 on the first pixel would meet 138 and stay white).
  const BandRows turned = HalftoneColorBand(band.Source(), true, matrix, phase);
  ASSERT_EQ(turned.rows, 16);
  const bool expected[16] = {1, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1};
  for (int x = 0; x < 16; ++x) EXPECT_EQ(turned.bytes[turned.rowLength * x] >> 7, expected[x]) << x;
  // A wider band goes on through the matrix row again and again.
  ColorBand wide(40, 1);
  wide.Gray(0, 140);
  const BandRows wideTurned = HalftoneColorBand(wide.Source(), true, matrix, phase);
  ASSERT_EQ(wideTurned.rows, 40);
  for (int x = 0; x < 40; ++x)
    EXPECT_EQ(wideTurned.bytes[wideTurned.rowLength * x] >> 7, expected[x % 16]) << x;
}

TEST(Halftone, LandscapeBandsTurnAQuarterTurn) {
  ColorBand band(3, 9);
  band.Set(0, 0, 0, 0, 0);  // first row, first pixel: row 0, last column (8)
  band.Set(2, 8, 0, 0, 0);  // last row, last pixel: row 2, column 0
  band.Set(1, 4, 0, 0, 0);
  const BandRows rows = HalftoneColorBand(band.Source(), true, Fixed(), {});
  ASSERT_EQ(rows.rows, 3);
  ASSERT_EQ(rows.rowLength, 4u);
  EXPECT_EQ(Row(rows, 0), (std::vector<BYTE>{0x00, 0x80, 0x00, 0x00}));
  EXPECT_EQ(Row(rows, 1), (std::vector<BYTE>{0x08, 0x00, 0x00, 0x00}));
  EXPECT_EQ(Row(rows, 2), (std::vector<BYTE>{0x80, 0x00, 0x00, 0x00}));
}

TEST(Halftone, OneBitBandsAreInvertedWithWhitePadding) {
  // 10 pixels per row in a 4-byte row; the source's padding bits are clear,
  // which would read as black.
  std::vector<BYTE> source = {0x0F, 0x40, 0x00, 0x00,   // x 0..3 black, x 4..7 white, x 8 black, x 9 white
                              0xFF, 0xC0, 0x00, 0x00};  // all white
  const BandSource band{source.data(), 4, 10, 2, 2};
  const BandRows portrait = InvertOneBitBand(band, false);
  EXPECT_EQ(portrait.bytes, (std::vector<BYTE>{0xF0, 0x80, 0, 0, 0x00, 0x00, 0, 0}));

  const BandRows landscape = InvertOneBitBand(band, true);
  ASSERT_EQ(landscape.rows, 10);
  // Source row 0 becomes the last column (1) of each output row.
  for (int x = 0; x < 10; ++x) {
    const bool black = x < 4 || x == 8;
    EXPECT_EQ(landscape.bytes[landscape.rowLength * x], black ? 0x40 : 0x00) << x;
  }
}

TEST(Halftone, RowsTheSurfaceDoesNotHoldStayWhite) {
  ColorBand band(8, 3);
  for (int y = 0; y < 3; ++y) band.Gray(y, 0);
  BandSource source = band.Source();
  source.sourceRows = 1;
  const BandRows rows = HalftoneColorBand(source, false, Fixed(), {});
  EXPECT_EQ(Row(rows, 0)[0], 0xFF);
  EXPECT_EQ(Row(rows, 1)[0], 0x00);
  EXPECT_EQ(Row(rows, 2)[0], 0x00);
}

// The curve of a level at 1200 dpi is one step darker; [HalfTone] Debug
// replaces a curve's exponent with Value / 100 (200 when Value is absent),
// never the fixed matrix, and only in the USB build: the network build does
// not read it. A curve's first cell is the base matrix's 67 through it,
// 0.5 + 255 x (67 / 255)^g: 5 at 3.0, 18 at 2.0, 34 at 1.5; the fixed
// matrix starts with 19.
TEST(Halftone, MatrixChoiceByLevelResolutionAndTestSwitch) {
  FakePageHost host;  // a machine with the settings file's folder
  struct Case {
    SHORT brightness, resolution;
    bool debug;
    const char16_t* value;  // [HalfTone] Value; null: absent
    int width;
    BYTE firstCell;
  } cases[] = {
      {0, 600, false, u"150", 16, 19},
      {0, 1200, false, u"150", 128, 5},
      {1, 600, false, u"150", 128, 5},
      {5, 1200, false, u"150", 128, 34},
      {4, 1200, false, u"150", 128, 34},
      {3, 600, false, u"150", 128, 18},
      {1, 600, true, u"150", 128, ForBuild<BYTE>(34, 5)},
      {1, 600, true, nullptr, 128, ForBuild<BYTE>(18, 5)},
      {0, 600, true, u"150", 16, 19},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.brightness << " at " << c.resolution << (c.debug ? " with Debug" : "")
                                      << (c.value == nullptr ? ", no Value" : ""));
    SetProfileValue(kSettingsFile, u"HalfTone", u"Debug", c.debug ? u"1" : u"0");
    WritePrivateProfileStringW(u"HalfTone", u"Value", c.value, kSettingsFile);
    const ThresholdMatrix matrix = BuildThresholdMatrix(c.brightness, c.resolution);
    EXPECT_EQ(matrix.width, c.width);
    EXPECT_EQ(matrix.height, c.width == 16 ? 12 : 128);
    EXPECT_EQ(matrix.cells[0], c.firstCell);
  }
  // Every cell of a curve's matrix stays within 1..254.
  const ThresholdMatrix steep = BuildThresholdMatrix(1, 600);
  for (size_t i = 0; i < steep.cells.size(); ++i) ASSERT_TRUE(steep.cells[i] >= 1 && steep.cells[i] <= 254) << i;
}

}  // namespace
