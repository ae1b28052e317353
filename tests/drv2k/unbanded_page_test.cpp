// The unbanded page road: the host's one-bit surface laid onto the paper's
// printable page, turned, zoomed, toner-saved, cut into poster tiles and
// watermarked, read back from the job stream with JBIG-KIT.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "drv2k/flow/job_state.h"
#include "drv2k/flow/private_devmode.h"
#include "drv2k/page/image_processing.h"
#include "drv2k/page/unbanded_page.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/sim/machine.h"
#include "tests/drv2k/support/page_host.h"
#include "tests/drv2k/support/replacement_blocks.h"
#include "tests/drv2k/support/watermark_files.h"
#include "tools/decode-jobstream/job_pages.h"
#include "tools/decode-jobstream/jobstream_parse.h"

namespace {

using Drawing = std::function<bool(LONG x, LONG y)>;

// A paper of no known size keeps the surface's size: 64 x 48 here.
constexpr LONG kWidth = 64;
constexpr LONG kHeight = 48;

// The unbanded page's files of the tested build, by page number.
std::u16string JbigFile(int page) { return TempFolderFile(kTestedBuild.unbandedJbigStem, page, u".jbg"); }
std::u16string BitmapFile(int page) { return TempFolderFile(kTestedBuild.unbandedBitmapStem, page, u".bmp"); }

bool InBlock(LONG x, LONG y, LONG x0, LONG x1, LONG y0, LONG y1) { return x >= x0 && x < x1 && y >= y0 && y < y1; }

// An asymmetric picture: a block near the top left, a bar at the right and
// a diagonal.
bool Asymmetric(LONG x, LONG y) { return InBlock(x, y, 4, 20, 2, 10) || InBlock(x, y, 50, 52, 0, 30) || x == y; }

bool Nothing(LONG, LONG) { return false; }
bool Everything(LONG, LONG) { return true; }

class UnbandedPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DEVMODEW& dm = host.device.devmode;
    dm.dmOrientation = DMORIENT_PORTRAIT;
    dm.dmPaperSize = 0;
    dm.dmPaperWidth = 271;
    dm.dmPaperLength = 203;
    dm.dmPrintQuality = dm.dmYResolution = 600;
    dm.dmDuplex = DMDUP_SIMPLEX;
    oem.ZoomRatio = 100;
    std::u16string name = u"unbanded";
    EXPECT_TRUE(OEMStartDoc(&host.surface, name.data(), 0));
  }

  // The host's one-bit page surface, white with black where drawn.
  void Draw(LONG cx, LONG cy, const Drawing& black) {
    host.SetBand(cx, cy, BMF_1BPP, 0xFF);
    host.surface.iType = STYPE_BITMAP;
    for (LONG y = 0; y < cy; ++y)
      for (LONG x = 0; x < cx; ++x)
        if (black(x, y)) host.bits[host.Stride() * y + x / 8] &= static_cast<BYTE>(~(0x80 >> (x % 8)));
  }

  BOOL Send(LONG cx, LONG cy, const Drawing& black) {
    host.device.SetPrivateDevmode(oem);
    Draw(cx, cy, black);
    host.device.writes.clear();
    host.calls.clear();
    return OEMSendPage(&host.surface);
  }

  // Draws the surface and runs the page's image processing on it, from the
  // paper's printable page onto the zoom paper's, with the stored record.
  BOOL ProcessPage(LONG cx, LONG cy, const Drawing& black, int paper, int zoomPaper) {
    host.device.SetPrivateDevmode(oem);
    Draw(cx, cy, black);
    UnbandedPage page;
    page.pso = &host.surface;
    page.pdevobj = &host.device.devobj;
    page.capacity = host.surface.cjBits;
    page.paper = paper;
    page.zoomPaper = zoomPaper;
    page.oem = ReadPrivateDevmode(&host.device.devobj);
    page.headers = OneBitSurfaceHeaders(cx, cy);
    return ImageProcessing(page, host.bits.data(), 1);
  }

  std::vector<JobRecord> Records() {
    stream = host.device.Stream();
    const ParsedJobStream parsed = ParseJobStream(stream);
    EXPECT_FALSE(parsed.error.has_value());
    return parsed.records;
  }

  // The pages sent, decoded; each must decode.
  std::vector<BilevelImage> Pages() {
    std::vector<BilevelImage> images;
    for (DecodedJbig& page : DecodePages(Records())) {
      EXPECT_TRUE(page.ok) << page.error;
      images.push_back(std::move(page.image));
    }
    return images;
  }

  BilevelImage OnePage() {
    std::vector<BilevelImage> pages = Pages();
    EXPECT_EQ(pages.size(), 1u);
    return pages.empty() ? BilevelImage{} : pages[0];
  }

  // Pixels of the page that differ from expected(col, row), with its size
  // checked.
  static size_t Differing(const BilevelImage& page, unsigned long width, unsigned long height, const Drawing& expected) {
    EXPECT_EQ(page.width, width);
    EXPECT_EQ(page.height, height);
    if (page.width != width || page.height != height) return SIZE_MAX;
    size_t differing = 0;
    for (unsigned long r = 0; r < height; ++r)
      for (unsigned long c = 0; c < width; ++c)
        differing += page.Black(c, r) != expected(static_cast<LONG>(c), static_cast<LONG>(r));
    return differing;
  }

  FakePageHost host;
  OEMDEV oem;
  std::vector<uint8_t> stream;
};

TEST_F(UnbandedPageTest, ABandedPageIsLeftToTheBands) {
  host.pdev.fBanding = 1;
  EXPECT_TRUE(Send(kWidth, kHeight, Asymmetric));
  EXPECT_TRUE(host.device.writes.empty());
  EXPECT_TRUE(host.calls.empty());  // the host's own send-page is not called either
}

// The surface on the printable page of its paper at 600 dpi. A4: the
// 4960 x 7008 surface onto 4760 x 6814, losing 12 bytes (96 pixels) on the
// left and 97 rows at the top; the raster is 4768 wide. 32K: 3168 x 4576
// onto 2989 x 4407 (rows of 376 bytes), losing 10 of its 396 bytes on the
// left and 85 of the 169 rows more at the top.
// Bank: 1984 x 4000 onto 2008 x 4016, the narrower rows at the left and 8 of
// the 16 rows more left white at the top.
TEST_F(UnbandedPageTest, APageIsLaidOntoItsPrintableArea) {
  struct Case {
    SHORT paper, paperWidth, paperLength;
    LONG cx, cy;             // the surface
    unsigned long rasterWidth, rasterHeight;
    LONG width;              // printable pixels of a row
    LONG shiftX, shiftY;     // surface pixel (c + shiftX, r + shiftY) prints at (c, r)
  };
  const Case cases[] = {
      {DMPAPER_A4, 2100, 2970, 4960, 7008, 4768, 6814, 4760, 96, 97},
      {257, 1350, 1950, 3168, 4576, 3008, 4407, 2989, 80, 85},
      {258, 850, 1700, 1984, 4000, 2016, 4016, 1984, 0, -8},
  };
  const Drawing marks = [](LONG x, LONG y) { return (x + 2 * y) % 211 == 0 || InBlock(x, y, 96, 120, 97, 110); };
  for (const Case& c : cases) {
    DEVMODEW& dm = host.device.devmode;
    dm.dmPaperSize = c.paper;
    dm.dmPaperWidth = c.paperWidth;
    dm.dmPaperLength = c.paperLength;
    ASSERT_TRUE(Send(c.cx, c.cy, marks));
    const std::vector<JobRecord> records = Records();
    ASSERT_GE(records.size(), 6u);
    EXPECT_EQ(records[0].key + "=" + records[0].value, "MediaMode=false");
    EXPECT_EQ(records[1].key, "MediaSize");
    EXPECT_EQ(records[4].key + "=" + records[4].value, "RasterObject.Width=" + std::to_string(c.rasterWidth));
    EXPECT_EQ(records[5].key + "=" + records[5].value, "RasterObject.Height=" + std::to_string(c.rasterHeight));
    EXPECT_EQ(Differing(OnePage(), c.rasterWidth, c.rasterHeight,
                        [&](LONG col, LONG r) {
                          const LONG x = col + c.shiftX;
                          const LONG y = r + c.shiftY;
                          return col < c.width && x < c.cx && y >= 0 && y < c.cy && marks(x, y);
                        }),
              0u)
        << c.paper;
    EXPECT_EQ(g_JobState.lastWidth, c.rasterWidth);
    EXPECT_EQ(g_JobState.lastHeight, c.rasterHeight);
    // The surface is the host's again: white, with its own byte count.
    EXPECT_EQ(host.surface.cjBits, host.bits.size());
    EXPECT_EQ(host.bits, std::vector<BYTE>(host.bits.size(), 0xFF));
  }
}

// A landscape A4 surface (7008 x 4960) lies on the portrait paper turned a
// quarter, its top along the paper's left edge: 100 rows and 96 columns cut.
TEST_F(UnbandedPageTest, AnA4LandscapePageIsTurnedOntoThePaper) {
  DEVMODEW& dm = host.device.devmode;
  dm.dmOrientation = DMORIENT_LANDSCAPE;
  dm.dmPaperSize = DMPAPER_A4;
  dm.dmPaperWidth = 2100;
  dm.dmPaperLength = 2970;
  const Drawing marks = [](LONG x, LONG y) { return (3 * x + y) % 173 == 0 || InBlock(x, y, 6800, 6900, 100, 140); };
  ASSERT_TRUE(Send(7008, 4960, marks));
  EXPECT_EQ(Differing(OnePage(), 4768, 6814, [&](LONG c, LONG r) { return c < 4760 && marks(6909 - r, 100 + c); }),
            0u);
}

TEST_F(UnbandedPageTest, APaperWithoutPrintableSizeKeepsTheSurface) {
  oem.Brightness = 3;
  ASSERT_TRUE(Send(kWidth, kHeight, Asymmetric));
  EXPECT_EQ(Differing(OnePage(), kWidth, kHeight, Asymmetric), 0u);
  const std::string log = ReadHostFile(*MapWindowsPath(kPrintLogFile)).value_or("");
  const size_t phase = log.find("=(3)OEMSendPage\r\n");
  const size_t settings = log.find(
      "=    Print para is : width 271, length 203, PaperSize 45, 180 0, Orientation 1, PaperType 0, Duplex 1, "
      "Scale 0, PrintLayout 0, NupPages 0, Poster 0" + ForBuild<std::string>(",  Select 3\r\n", "\r\n"));
  ASSERT_NE(phase, std::string::npos) << log;
  ASSERT_NE(settings, std::string::npos) << log;
  EXPECT_LT(phase, settings);

  host.device.devmode.dmOrientation = DMORIENT_LANDSCAPE;
  ASSERT_TRUE(Send(kWidth, kHeight, Asymmetric));
  // 48 pixels wide, the raster 64.
  EXPECT_EQ(Differing(OnePage(), 64, kWidth, [](LONG c, LONG r) { return c < kHeight && Asymmetric(kWidth - 1 - r, c); }),
            0u);
}

TEST_F(UnbandedPageTest, HalfTurnAndTestJobRule) {
  const Drawing turned = [](LONG c, LONG r) { return Asymmetric(kWidth - 1 - c, kHeight - 1 - r); };
  oem.Rotate180 = 1;
  ASSERT_TRUE(Send(kWidth, kHeight, Asymmetric));
  EXPECT_EQ(Differing(OnePage(), kWidth, kHeight, turned), 0u);

  // The test job's turn and the setting together leave the page unturned.
  SetProfileValue(kPrintLogFile, u"INFO", u"TEST", u"1");
  ASSERT_TRUE(Send(kWidth, kHeight, Asymmetric));
  EXPECT_EQ(Differing(OnePage(), kWidth, kHeight, Asymmetric), 0u);
  oem.Rotate180 = 0;
  ASSERT_TRUE(Send(kWidth, kHeight, Asymmetric));
  EXPECT_EQ(Differing(OnePage(), kWidth, kHeight, turned), 0u);
}

// The mask works on the rows in memory, bottom row first: of a solid page
// 48 rows high the odd printed rows keep their even pixels.
TEST_F(UnbandedPageTest, TonerSavingKeepsAQuarterOfTheBlack) {
  oem.TonerSave = 1;
  ASSERT_TRUE(Send(kWidth, kHeight, Everything));
  EXPECT_EQ(Differing(OnePage(), kWidth, kHeight, [](LONG c, LONG r) { return r % 2 == 1 && c % 2 == 0; }), 0u);
}

// A bar 10 pixels wide over the whole page, zoomed from the page's top left:
// enlarged pages lose their lower part, a reduced one sits at the top. The
// stepping takes the source columns 0, 0, 1, 1, 2, 3, 3, 4, ... at 150
// percent (columns 0 to 9 fill 16 pixels) and 0, 0, 1, 2, 3, 4, 4, 5, ... at
// 120 (13 pixels). A landscape page (printed 48 x 64, the bar along its
// bottom) is zoomed from the landscape page's top left, the printed page's
// bottom left: at 150 percent the last 42 of its 64 rows fill the page and
// the bar takes the last 15 rows; at 50 percent it takes rows 59 to 63 of
// the 24 x 32 picture in the bottom-left corner.
TEST_F(UnbandedPageTest, ZoomIsLimitedTo50To150Percent) {
  struct Case {
    SHORT ratio;
    bool landscape;
    Drawing expected;
  };
  const Case cases[] = {
      {180, false, [](LONG c, LONG) { return c < 16; }},
      {150, false, [](LONG c, LONG) { return c < 16; }},
      {120, false, [](LONG c, LONG) { return c < 13; }},
      {30, false, [](LONG c, LONG r) { return c < 5 && r < 24; }},
      {50, false, [](LONG c, LONG r) { return c < 5 && r < 24; }},
      {150, true, [](LONG c, LONG r) { return c < kHeight && r >= 49; }},
      {50, true, [](LONG c, LONG r) { return c < 24 && r >= 59; }},
  };
  oem.ZoomOptions = 1;
  for (const Case& c : cases) {
    oem.ZoomRatio = c.ratio;
    host.device.devmode.dmOrientation = c.landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    ASSERT_TRUE(Send(kWidth, kHeight, [](LONG x, LONG) { return x < 10; }));
    EXPECT_EQ(Differing(OnePage(), 64, c.landscape ? kWidth : kHeight, c.expected), 0u) << c.ratio << c.landscape;
  }
}

// Oversize paper is zoomed onto A4; a ratio left at 100 becomes the ratio
// that fits A3's printable page onto A4's: min(4760 / 6776, 6814 / 9680) = 70.
// The job's later pages, whose record has the zoom on already, go onto A4
// as well.
TEST_F(UnbandedPageTest, OversizePaperFitsOntoA4) {
  DEVMODEW& dm = host.device.devmode;
  dm.dmPaperSize = DMPAPER_A3;
  dm.dmPaperWidth = 2970;
  dm.dmPaperLength = 4200;
  ASSERT_TRUE(Send(7008, 9920, Nothing));
  oem = ReadPrivateDevmode(&host.device.devobj);
  EXPECT_EQ(oem.ZoomOptions, 1);
  EXPECT_EQ(oem.ZoomRatio, 70);
  BilevelImage page = OnePage();
  EXPECT_EQ(page.width, 4768u);
  EXPECT_EQ(page.height, 6814u);

  ASSERT_TRUE(Send(7008, 9920, Nothing));
  page = OnePage();
  EXPECT_EQ(page.width, 4768u);
  EXPECT_EQ(page.height, 6814u);
  EXPECT_EQ(ReadPrivateDevmode(&host.device.devobj).ZoomRatio, 70);
}

// The source indices that make up each output index along one axis of a
// zoom at ratio percent: below 100 % source index k ends in output index
// ceil(ratio (k + 1) / 100) - 1 and is merged into it; above, output index l
// repeats source index max(0, ceil(100 l / ratio) - 1).
std::vector<std::pair<int, int>> ZoomAxis(int ratio, int sources) {
  std::vector<std::pair<int, int>> outputs;
  for (int k = 0; ratio <= 100 && k < sources; ++k) {
    const size_t l = static_cast<size_t>((ratio * (k + 1) + 99) / 100 - 1);
    if (l == outputs.size()) outputs.emplace_back(k, k);
    outputs[l].second = k;
  }
  for (int l = 0; ratio > 100; ++l) {
    const int k = std::max(0, (100 * l + ratio - 1) / ratio - 1);
    if (k >= sources) break;
    outputs.emplace_back(k, k);
  }
  return outputs;
}

// Where a zoomed unbanded page comes from. The printable page (sw x sh) is
// surface pixel (c + shiftX, r + shiftY) at (c, r); its bottom skip rows are
// left out and the rest is zoomed from the bottom-left corner into zw
// columns, the lowest zoomed row being the printed page's row
// dh - 1 - firstRow.
struct ZoomedPage {
  LONG shiftX, shiftY, sw, sh;
  LONG zw, dh;
  int ratio, skip, firstRow;
};

// The printed page's pixel is black when any surface pixel merged into it is.
Drawing ZoomedDrawing(const ZoomedPage& z, const Drawing& drawn) {
  return [=, rows = ZoomAxis(z.ratio, z.sh - z.skip), columns = ZoomAxis(z.ratio, z.sw)](LONG c, LONG r) {
    const LONG y = z.dh - 1 - z.firstRow - r;  // the zoomed row, bottom first
    if (c >= z.zw || c >= static_cast<LONG>(columns.size()) || y < 0 || y >= static_cast<LONG>(rows.size()))
      return false;
    for (int j = rows[y].first; j <= rows[y].second; ++j)
      for (int k = columns[c].first; k <= columns[c].second; ++k)
        if (drawn(k + z.shiftX, z.sh - 1 - (z.skip + j) + z.shiftY)) return true;
    return false;
  };
}

// An A3 page on a printer that zooms it onto A4 (both at 300 dpi here). A3's
// printable page is 3388 x 4840, surface pixel (c + 64, r + 60) at (c, r);
// A4's is 2380 x 3407 (rows of 300 bytes). Zoomed beyond A4's height, the
// page keeps its top: of its 4840 rows only the top 3407 x 100 / ratio fit,
// so 4840 - 3785 = 1055 rows are left out at the bottom at 90 % and
// 4840 - 2839 = 2001 at 120 %. A zoom left off with 90 % stored is switched on
// by the oversize paper and zooms at 90 % too.
TEST_F(UnbandedPageTest, ZoomOntoASmallerPaperKeepsThePagesTop) {
  struct Case {
    SHORT zoomOptions, ratio;
    int skip;
  };
  const Case cases[] = {{1, 90, 1055}, {0, 90, 1055}, {1, 120, 2001}};
  DEVMODEW& dm = host.device.devmode;
  dm.dmPaperSize = DMPAPER_A3;
  dm.dmPaperWidth = 2970;
  dm.dmPaperLength = 4200;
  dm.dmPrintQuality = dm.dmYResolution = 300;
  const Drawing marks = [](LONG x, LONG y) { return (x + 2 * y) % 97 == 0 || InBlock(x, y, 64, 164, 60, 100); };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.zoomOptions) + " " + std::to_string(c.ratio));
    oem.ZoomOptions = c.zoomOptions;
    oem.ZoomRatio = c.ratio;
    ASSERT_TRUE(Send(3508, 4960, marks));
    const ZoomedPage zoomed{64, 60, 3388, 4840, 2380, 3407, c.ratio, c.skip, 0};
    EXPECT_EQ(Differing(OnePage(), 2400, 3407, ZoomedDrawing(zoomed, marks)), 0u);
  }
}

// Zoom paper A5 for an A4 page at 100 %: the ratio becomes the one that
// fits, min(1648 x 100 / 2380, 2380 x 100 / 3407) = 69 at 300 dpi as at
// 600, kept in the job's record. The A4 surface's printable page is surface
// pixel (c + 48, r + 51) at (c, r); zoomed 2380 x 69 / 100 = 1642 columns
// wide and 2352 rows high (2350.83 rounded up to a multiple of 8) it lies at
// the top of A5's 2380 rows, its 3407 rows making 2351 of them.
TEST_F(UnbandedPageTest, ZoomPaperA5ForAnA4PageFitsThePage) {
  DEVMODEW& dm = host.device.devmode;
  dm.dmPaperSize = DMPAPER_A4;
  dm.dmPaperWidth = 2100;
  dm.dmPaperLength = 2970;
  dm.dmPrintQuality = dm.dmYResolution = 300;
  oem.ZoomOptions = 1;
  const Drawing marks = [](LONG x, LONG y) { return (2 * x + y) % 89 == 0 || InBlock(x, y, 48, 148, 51, 91); };
  ASSERT_TRUE(ProcessPage(2480, 3508, marks, 0, 2));  // A4 onto A5
  EXPECT_EQ(ReadPrivateDevmode(&host.device.devobj).ZoomRatio, 69);
  const ZoomedPage zoomed{48, 51, 2380, 3407, 1642, 2380, 69, 0, 28};
  EXPECT_EQ(Differing(OnePage(), 1664, 2380, ZoomedDrawing(zoomed, marks)), 0u);
}

// A page of no known paper, 2380 x 3403 at 300 dpi, zoomed onto A4 (2380 x
// 3407) at 100 %: its height rounded up to whole bytes, 3408, is more than
// A4's, yet no row is left out, the zoom reads no row past the page's 3403,
// and the page keeps its top: all of its rows lie from the paper's bottom,
// the four rows above them white.
TEST_F(UnbandedPageTest, AZoomWhoseRoundedHeightPassesThePaperKeepsThePagesTop) {
  DEVMODEW& dm = host.device.devmode;
  dm.dmPrintQuality = dm.dmYResolution = 300;
  oem.ZoomOptions = 1;
  oem.ZoomRatio = 100;
  // The page's top and bottom rows, its first and last columns, and a slant.
  const Drawing marks = [](LONG x, LONG y) { return y == 0 || y == 3402 || x == 0 || x == 2379 || (x + y) % 53 == 0; };
  // Paper 27 has no printable size, so the surface is the page; onto A4.
  ASSERT_TRUE(ProcessPage(2380, 3403, marks, 27, 0));
  EXPECT_EQ(ReadPrivateDevmode(&host.device.devobj).ZoomRatio, 100);
  const ZoomedPage zoomed{0, 0, 2380, 3403, 2380, 3407, 100, 0, 0};
  const BilevelImage printed = OnePage();
  EXPECT_EQ(Differing(printed, 2400, 3407, ZoomedDrawing(zoomed, marks)), 0u);  // rows of 300 bytes
  for (unsigned long x = 0; x < 2380; ++x) {
    EXPECT_FALSE(printed.Black(x, 3)) << x;  // above the page
    ASSERT_TRUE(printed.Black(x, 4)) << x;   // the page's top row
  }
}

// Four tiles: upper left, upper right, lower left, lower right of a portrait
// page, each stretched over a page of its own.
TEST_F(UnbandedPageTest, PosterTilesAreEachAPage) {
  oem.Poster = 2;
  ASSERT_TRUE(Send(kWidth, kHeight, [](LONG x, LONG y) { return x < 32 && y < 24; }));
  const std::vector<BilevelImage> pages = Pages();
  ASSERT_EQ(pages.size(), 4u);
  EXPECT_EQ(Differing(pages[0], kWidth, kHeight, Everything), 0u);
  for (size_t i = 1; i < 4; ++i) EXPECT_EQ(Differing(pages[i], kWidth, kHeight, Nothing), 0u) << i;
  EXPECT_EQ(g_JobState.sPageNum, 4);

  // Two tiles of a portrait page: the page turned a quarter, the right half
  // of the turned page first. The left half of the page is the top of the
  // turned one, which each half carries stretched over its page.
  oem.Poster = 1;
  ASSERT_TRUE(Send(kWidth, kHeight, [](LONG x, LONG) { return x < 32; }));
  const std::vector<BilevelImage> halves = Pages();
  ASSERT_EQ(halves.size(), 2u);
  for (const BilevelImage& half : halves) {
    EXPECT_TRUE(half.Black(0, 0) && half.Black(kWidth - 1, 0));
    EXPECT_FALSE(half.Black(0, kHeight - 1) || half.Black(kWidth - 1, kHeight - 1));
  }

  // Two tiles of a landscape page (printed 48 x 64, its bottom half black
  // from the landscape's left half): turned the other way, the left half of
  // the turned page first, which is white; the right half is all black.
  host.device.devmode.dmOrientation = DMORIENT_LANDSCAPE;
  ASSERT_TRUE(Send(kWidth, kHeight, [](LONG x, LONG) { return x < 32; }));
  const std::vector<BilevelImage> landscape = Pages();
  ASSERT_EQ(landscape.size(), 2u);
  EXPECT_EQ(Differing(landscape[0], 64, kWidth, Nothing), 0u);
  EXPECT_EQ(Differing(landscape[1], 64, kWidth, [](LONG c, LONG) { return c < kHeight; }), 0u);
}

// A page whose JBIG bytes outgrow the surface's memory (noise does not
// compress) goes out whole from what was read back.
TEST_F(UnbandedPageTest, JbigLargerThanTheSurfaceIsSentWhole) {
  std::mt19937 random(7);
  std::vector<bool> noise(kWidth * kHeight);
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = random() % 2 != 0;
  const Drawing drawn = [&](LONG x, LONG y) { return noise[static_cast<size_t>(y * kWidth + x)]; };
  ASSERT_TRUE(Send(kWidth, kHeight, drawn));
  const std::vector<JobRecord> records = Records();
  size_t dataBytes = 0;
  for (const JobRecord& record : records) dataBytes += record.data.size();
  EXPECT_GT(dataBytes, host.bits.size());
  EXPECT_EQ(Differing(OnePage(), kWidth, kHeight, drawn), 0u);
}

// A surface without a one-bit page, and a page whose JBIG file cannot be
// made (a folder stands in its place), fail the hook and send nothing.
TEST_F(UnbandedPageTest, APageThatCannotBeMadeIsNotSent) {
  host.device.SetPrivateDevmode(oem);
  host.SetBand(kWidth, kHeight, BMF_24BPP, 0x00);
  host.surface.iType = STYPE_BITMAP;
  EXPECT_FALSE(OEMSendPage(&host.surface));
  EXPECT_TRUE(host.device.writes.empty());

  CreateDirectoryW(JbigFile(0).c_str(), nullptr);
  EXPECT_FALSE(Send(kWidth, kHeight, Asymmetric));
  EXPECT_TRUE(host.device.writes.empty());
  EXPECT_EQ(g_JobState.sPageNum, 0);
}

// The watermark's first stored row lands on the portrait surface's first
// row and on the landscape surface's last row, mirrored; a missing portrait
// file leaves the page without watermark but sends it.
TEST_F(UnbandedPageTest, WatermarkLiesUprightOnThePage) {
  oem.wm.printing = 1;
  std::vector<BYTE> rows(8 * kHeight, 0);
  rows[0] = 0x80;  // file row 0, pixel 0
  ASSERT_TRUE(Send(kWidth, kHeight, Nothing));
  EXPECT_EQ(Differing(OnePage(), kWidth, kHeight, Nothing), 0u);

  WriteWatermarkFile(u"WaterMarkVA4.bmp", kWidth, kHeight, rows);
  ASSERT_TRUE(Send(kWidth, kHeight, Nothing));
  EXPECT_EQ(Differing(OnePage(), kWidth, kHeight, [](LONG c, LONG r) { return c == kWidth - 1 && r == 0; }), 0u);

  host.device.devmode.dmOrientation = DMORIENT_LANDSCAPE;
  WriteWatermarkFile(u"WaterMarkHA4.bmp", kWidth, kHeight, rows);
  ASSERT_TRUE(Send(kWidth, kHeight, Nothing));
  EXPECT_EQ(Differing(OnePage(), 64, kWidth, [](LONG c, LONG r) { return c == kHeight - 1 && r == 0; }), 0u);
}

// A surface large enough for the pattern replacement (4704 x 6500, rows of
// 588 bytes) that holds the ten blocks as the unbanded surface does, bit 1
// white: every block comes out thinned, in the same convention.
TEST_F(UnbandedPageTest, TheSurfacesPatternBlocksAreThinned) {
  host.device.SetPrivateDevmode(oem);
  host.SetBand(4704, 6500, BMF_1BPP, 0xFF);
  host.surface.iType = STYPE_BITMAP;
  const std::vector<replacement::Block> blocks = replacement::Blocks();
  for (const replacement::Block& block : blocks) {
    for (size_t row : replacement::Rows(block)) {
      replacement::Put(host.bits.data(), block, row, replacement::Complement(block.expected, true));
    }
  }
  PageHeaders headers;
  const BYTE* bits = Save_Bitmap2(&host.surface, headers);
  ASSERT_EQ(bits, host.bits.data());
  for (size_t i = 0; i < blocks.size(); ++i) {
    std::vector<replacement::Bytes> found, thinned;
    for (size_t row : replacement::Rows(blocks[i])) {
      found.push_back(replacement::At(bits, blocks[i], row));
      thinned.push_back(replacement::Complement(blocks[i].replacement, true));
    }
    EXPECT_TRUE(found == thinned) << "block " << i + 1;
  }
}

bool Exists(const std::u16string& path) { return std::filesystem::exists(*MapWindowsPath(path)); }

std::vector<BYTE> HostFile(const std::u16string& path) {
  const std::string bytes = ReadHostFile(*MapWindowsPath(path)).value_or("");
  return {bytes.begin(), bytes.end()};
}

// With the job's files kept, the page's JBIG file stays and the surface is
// written out as the pattern replacement leaves it (a page this small it
// never touches), and once more flipped top to bottom; a landscape page
// also leaves its turned picture.
// Without, the JBIG file goes.
TEST_F(UnbandedPageTest, KeptFilesStayInTheTempFolder) {
  ASSERT_TRUE(Send(kWidth, kHeight, Asymmetric));
  EXPECT_FALSE(Exists(JbigFile(0)));
  EXPECT_FALSE(Exists(BitmapFile(0)));

  SetProfileValue(kSettingsFile, u"DRVDRV", u"SAVEFILE", u"1");
  std::u16string name = u"kept";
  ASSERT_TRUE(OEMStartDoc(&host.surface, name.data(), 0));
  ASSERT_TRUE(Send(kWidth, kHeight, Asymmetric));  // the job's second page
  EXPECT_TRUE(Exists(JbigFile(1)));
  // "BM", size 8 x 48 + 62, offset 62; info 40, 64 x 48, 1 plane, 1 bit,
  // image 384 bytes, 2 colours; palette black, white.
  std::vector<BYTE> header = {'B', 'M', 0xBE, 0x01, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0,
                              40, 0, 0, 0, 64, 0, 0, 0, 48, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0x80, 0x01, 0, 0,
                              0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0,
                              0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0};
  std::vector<BYTE> copy = header;
  std::vector<BYTE> flipped = header;
  for (LONG y = 0; y < kHeight; ++y) {
    for (LONG byte = 0; byte < 8; ++byte) {
      BYTE top = 0xFF, bottom = 0xFF;
      for (LONG bit = 0; bit < 8; ++bit) {
        if (Asymmetric(byte * 8 + bit, y)) top &= static_cast<BYTE>(~(0x80 >> bit));
        if (Asymmetric(byte * 8 + bit, kHeight - 1 - y)) bottom &= static_cast<BYTE>(~(0x80 >> bit));
      }
      copy.push_back(top);
      flipped.push_back(bottom);
    }
  }
  EXPECT_EQ(HostFile(BitmapFile(1)), copy);
  EXPECT_EQ(HostFile(kTestedBuild.debugBitFile), flipped);
  EXPECT_FALSE(Exists(kTestedBuild.debugBitRotatedFile));

  host.device.devmode.dmOrientation = DMORIENT_LANDSCAPE;
  ASSERT_TRUE(Send(kWidth, kHeight, Asymmetric));
  // The turned page, 48 x 64 in rows of 8 bytes: "BM", size 64 x 8 + 62,
  // offset 62; info 40, width 48, height 64, 1 plane, 1 bit, the rest 0;
  // the surface's palette.
  const std::vector<BYTE> turned = HostFile(kTestedBuild.debugBitRotatedFile);
  std::vector<BYTE> turnedHeader = {'B', 'M', 0x3E, 0x02, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0, 40, 0, 0, 0, 48, 0, 0, 0,
                                    64, 0, 0, 0, 1, 0, 1, 0};
  turnedHeader.resize(54, 0);
  turnedHeader.insert(turnedHeader.end(), {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0});
  ASSERT_EQ(turned.size(), 62u + 64 * 8);
  EXPECT_EQ(std::vector<BYTE>(turned.begin(), turned.begin() + 62), turnedHeader);

  // The print log names the two pictures as the build calls them.
  const std::string log = ReadHostFile(*MapWindowsPath(kPrintLogFile)).value_or("");
  for (const char* line : {ForBuild("=    Output 6230-bit.bmp\r\n", "=    Output 4710net-bit.bmp\r\n"),
                           ForBuild("=    Rotate 90, output 4710-bit-rotate90.bmp\r\n",
                                    "=    Rotate 90, output 4710net-bit-rotate90.bmp\r\n")})
    EXPECT_NE(log.find(line), std::string::npos) << line << log;
}

}  // namespace
