// Band capture through the banding hooks: the page bitmap file that start of
// banding prepares, the rows each band adds, and whole pages printed band by
// band whose job stream decodes to the drawn pixels.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/le_bytes.h"
#include "drv2k/band/band_workers.h"
#include "drv2k/band/threshold_matrix.h"
#include "drv2k/flow/job_state.h"
#include "drv2k/flow/test_reset.h"
#include "platform/spooler/jobs.h"
#include "platform/spooler/sim/job_queue.h"
#include "platform/spooler/sim/spooler_admin.h"
#include "platform/win/debug.h"
#include "platform/win/files.h"
#include "platform/win/sim/debug_capture.h"
#include "platform/win/sim/machine.h"
#include "tests/drv2k/support/page_host.h"
#include "tools/decode-jobstream/job_pages.h"
#include "tools/decode-jobstream/jobstream_parse.h"

namespace {

const std::u16string kPageFile = TempFolderFile(kTestedBuild.pageBitmapStem, 0, u".bmp");
const std::u16string kJbigFile = TempFolderFile(kTestedBuild.pageJbigStem, 0, u".jbg");

std::vector<BYTE> FileBytes(const std::u16string& path) {
  const auto file = MapWindowsPath(path);
  std::ifstream in(*file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool FileExists(const std::u16string& path) { return std::filesystem::exists(*MapWindowsPath(path)); }

constexpr std::array<BYTE, 3> kBlack = {0, 0, 0};
constexpr std::array<BYTE, 3> kWhite = {255, 255, 255};

class BandCapture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetRenderStateForTests();
    host.device.devmode.dmOrientation = 1;
    host.device.devmode.dmPaperSize = 9;
    host.device.devmode.dmColor = 2;
    host.device.devmode.dmDuplex = 1;
    SetPage(7008, 4960);
    std::u16string name = u"bands";
    ASSERT_TRUE(OEMStartDoc(&host.surface, name.data(), 1));
  }
  void TearDown() override { ResetRenderStateForTests(); }

  void SetPage(ULONG vertRes, ULONG horzRes, SHORT brightness = 0) {
    OEMDEV oem;
    oem.ulVertRes = vertRes;
    oem.ulHorzRes = horzRes;
    oem.Resolution = 600;
    oem.Brightness = brightness;
    host.device.SetPrivateDevmode(oem);
  }

  std::vector<DecodedJbig> DecodedPages() const {
    const std::vector<uint8_t> stream = host.device.Stream();
    const ParsedJobStream parsed = ParseJobStream(stream);
    EXPECT_FALSE(parsed.error.has_value());
    return DecodePages(parsed.records);
  }

  FakePageHost host;
};

TEST_F(BandCapture, StartOfBandingPreparesTheMatrixAnEmptyPageFileAndAWhiteSurface) {
  host.SetBand(100, 16, BMF_24BPP, 0x00);
  POINTL origin{5, 5};
  host.answer = 9;
  EXPECT_EQ(OEMStartBanding(&host.surface, &origin), 9);

  EXPECT_EQ(host.pdev.fBanding, 1);
  EXPECT_EQ(g_ThresholdMatrix.width, 16);
  EXPECT_EQ(std::count(host.bits.begin(), host.bits.end(), 0xFF), static_cast<long>(host.bits.size()));
  EXPECT_EQ(ProfileValue(kPrintLogFile, u"PRINTLOG", u"3"), "(3)OEMStartBanding Color print");
  // W = 100 rounded up to 128, H = the vertical resolution; size 128 / 8 x 7008 + 62.
  // clang-format off
  const std::vector<BYTE> expected = {
      0x42, 0x4D, 0x3E, 0xB6, 0x01, 0x00, 0, 0, 0, 0, 0x3E, 0, 0, 0,         // file header
      40, 0, 0, 0, 128, 0, 0, 0, 0x60, 0x1B, 0, 0, 1, 0, 1, 0,              // size, width, height, planes, bits
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // compression .. important colours
      0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00,                        // white, black
  };
  // clang-format on
  EXPECT_EQ(FileBytes(kPageFile), expected);

  // Landscape: W = the surface height rounded up (16 -> 32), H = the horizontal resolution.
  host.device.devmode.dmOrientation = 2;
  ASSERT_TRUE(OEMStartBanding(&host.surface, &origin));
  const std::vector<BYTE> landscape = FileBytes(kPageFile);
  ASSERT_EQ(landscape.size(), 62u);
  EXPECT_EQ(GetLe<LONG>(landscape, 18), 32);
  EXPECT_EQ(GetLe<LONG>(landscape, 22), 4960);
  EXPECT_EQ(GetLe<DWORD>(landscape, 2), 32u / 8 * 4960 + 62);
}

// A job whose document start did not fetch its total (a second document
// after an end, on the same device) fetches it at the start of banding.
TEST_F(BandCapture, StartOfBandingFetchesTheTotalWhenItIsDue) {
  ASSERT_TRUE(SpoolerAddPrinter({u"Desk", kTestedBuild.driverName, u"USB001", PRINTER_ATTRIBUTE_LOCAL, {}}));
  ASSERT_NE(SpoolerAddJob({0, u"Desk", u"doc", JOB_STATUS_PRINTING, 9}), 0u);
  host.SetBand(100, 16, BMF_24BPP);
  POINTL origin{};
  ASSERT_TRUE(OEMStartBanding(&host.surface, &origin));
  EXPECT_EQ(g_JobState.Totalpages, 1u) << "fetched at the start of the document, before the job was queued";

  g_JobState.needTotalPages = true;
  ASSERT_TRUE(OEMStartBanding(&host.surface, &origin));
  EXPECT_EQ(g_JobState.Totalpages, 9u);
  EXPECT_FALSE(g_JobState.needTotalPages);
}

TEST_F(BandCapture, EachBandAppendsItsRowsUntilTheHostEndsThePage) {
  host.SetBand(20, 30, BMF_24BPP, 0x00);
  host.pageRows = 60;
  POINTL origin{};
  ASSERT_TRUE(OEMStartBanding(&host.surface, &origin));
  std::fill(host.bits.begin(), host.bits.begin() + 3, 0);  // pixel (0, 0) black
  ASSERT_TRUE(OEMNextBand(&host.surface, &origin));
  EXPECT_EQ(origin.y, 30);
  EXPECT_EQ(std::count(host.bits.begin(), host.bits.end(), 0xFF), static_cast<long>(host.bits.size()));
  const std::vector<BYTE> file = FileBytes(kPageFile);
  ASSERT_EQ(file.size(), 62u + 30 * 4);
  EXPECT_EQ(file[62], 0x80);
  EXPECT_EQ(g_HalftonePhase.rowPhase, 30u % 12);
  EXPECT_EQ(g_HalftonePhase.colPhase, 30u % 16);

  // A FALSE answer of the host ends neither the page nor the banding.
  host.answer = FALSE;
  origin = {-1, -1};
  EXPECT_FALSE(OEMNextBand(&host.surface, &origin));
  EXPECT_EQ(host.pdev.fBanding, 1);
  EXPECT_TRUE(host.device.writes.empty());
}

TEST_F(BandCapture, BandsOfAnotherFormatOrShortMemoryNeverReadPastTheBand) {
  host.SetBand(20, 8, BMF_8BPP);
  host.pageRows = 1000;
  POINTL origin{};
  ASSERT_TRUE(OEMStartBanding(&host.surface, &origin));
  {
    DebugCapture capture;
    ASSERT_TRUE(OEMNextBand(&host.surface, &origin));
    bool reported = false;
    for (const std::string& line : capture.Lines()) reported |= line.rfind("ERROR OEMUNI:  (SaveColorBmp)", 0) == 0;
    EXPECT_TRUE(reported);
  }
  EXPECT_EQ(FileBytes(kPageFile).size(), 62u);
  EXPECT_EQ(g_HalftonePhase.rowPhase, 0u);

  // A 24-bit band whose memory holds only 3 of its 8 rows: the others are white.
  host.SetBand(20, 8, BMF_24BPP, 0x00);
  std::fill(host.bits.begin(), host.bits.end(), 0);
  host.bits.resize(host.Stride() * 3);
  host.surface.pvBits = host.bits.data();
  host.surface.cjBits = static_cast<ULONG>(host.bits.size());
  ASSERT_TRUE(OEMNextBand(&host.surface, &origin));
  const std::vector<BYTE> file = FileBytes(kPageFile);
  ASSERT_EQ(file.size(), 62u + 8 * 4);
  for (int row = 0; row < 8; ++row) EXPECT_EQ(file[62 + 4 * row], row < 3 ? 0xFF : 0x00) << row;
}

// A page whose files cannot be written fails the hook that meets the
// failure, whatever the host answers, so that the host stops the job instead
// of printing the page white; the page leaves no records behind.
TEST_F(BandCapture, APageWhoseFilesCannotBeWrittenFailsTheHookThatMeetsIt) {
  struct Case {
    const char* name;
    std::function<void()> beforeStart;      // done before the start of banding
    std::function<void()> afterFirstBand;   // done between the first and the second band
    const char* failingHook;
  } cases[] = {
      {"Temp is a file",
       [] {
         std::filesystem::remove_all(*MapWindowsPath(u"C:\\Windows\\Temp"));
         std::ofstream(*MapWindowsPath(u"C:\\Windows\\Temp")) << "a file";
       },
       [] {}, "StartBanding"},
      {"a read-only page file left in Temp", [] {
         std::ofstream(*MapWindowsPath(kPageFile)) << "older";
         SetFileAttributesW(kPageFile.c_str(), FILE_ATTRIBUTE_READONLY);
       }, [] {}, "StartBanding"},
      {"the page file removed between bands", [] {}, [] { DeleteFileW(kPageFile.c_str()); }, "NextBand 2"},
      {"the page file made read-only between bands", [] {},
       [] { SetFileAttributesW(kPageFile.c_str(), FILE_ATTRIBUTE_READONLY); }, "NextBand 2"},
      {"a read-only JBIG file left in Temp", [] {
         std::ofstream(*MapWindowsPath(kJbigFile)) << "older";
         SetFileAttributesW(kJbigFile.c_str(), FILE_ATTRIBUTE_READONLY);
       }, [] {}, "NextBand 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedMachineRoot root;
    CreateDirectoryW(u"C:\\Windows", nullptr);
    CreateDirectoryW(u"C:\\Windows\\Temp", nullptr);
    host.device.writes.clear();
    SetPage(90, 0);
    host.SetBand(100, 30, BMF_24BPP, 0x00);
    host.pageRows = 90;
    c.beforeStart();
    POINTL origin{};
    std::string failed;
    if (!OEMStartBanding(&host.surface, &origin)) failed = "StartBanding";
    for (int band = 1; failed.empty() && band <= 3; ++band) {
      if (band == 2) c.afterFirstBand();
      if (!OEMNextBand(&host.surface, &origin)) failed = "NextBand " + std::to_string(band);
    }
    EXPECT_EQ(failed, c.failingHook);
    EXPECT_TRUE(host.device.writes.empty());
    EXPECT_EQ(g_JobState.sPageNum, 0);
  }
}

// A black-and-white picture: every pixel black or white, so the page that
// arrives must match it pixel for pixel.
std::array<BYTE, 3> Picture(LONG x, LONG y) { return (x * 7 + y * 3) % 11 < 4 || x == y ? kBlack : kWhite; }

TEST_F(BandCapture, APortraitPageArrivesWithExactlyItsPixels) {
  SetPage(90, 0);
  ASSERT_TRUE(host.PrintBandedPage(100, 30, 3, Picture));
  EXPECT_EQ(host.pdev.fBanding, 0);
  EXPECT_FALSE(FileExists(kPageFile));
  EXPECT_EQ(g_JobState.sPageNum, 1);
  EXPECT_EQ(g_JobState.lastWidth, 100);
  EXPECT_EQ(g_JobState.lastHeight, 90);

  const std::vector<DecodedJbig> pages = DecodedPages();
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_TRUE(pages[0].ok) << pages[0].error;
  const TestPage drawn = TestPage::Drawn(100, 90, [](LONG x, LONG y) { return Picture(x, y) == kBlack; });
  EXPECT_EQ(PixelsDiffering(drawn, pages[0].image), 0u);
}

// The halftone phases run on from page to page: after a page of 30 rows the
// next page starts at matrix row 30 mod 12 = 6, so its first rows are the
// previous page's rows from row 6 on.
TEST_F(BandCapture, TheNextPageContinuesTheHalftonePattern) {
  SetPage(30, 0);
  const auto midGray = [](LONG, LONG) { return std::array<BYTE, 3>{128, 128, 128}; };
  ASSERT_TRUE(host.PrintBandedPage(16, 30, 1, midGray));
  ASSERT_TRUE(host.PrintBandedPage(16, 30, 1, midGray));
  const std::vector<DecodedJbig> pages = DecodedPages();
  ASSERT_EQ(pages.size(), 2u);
  ASSERT_TRUE(pages[0].ok && pages[1].ok);
  const std::vector<uint8_t>& first = pages[0].image.bits;
  const std::vector<uint8_t>& second = pages[1].image.bits;
  const size_t row = pages[0].image.RowBytes();
  ASSERT_EQ(first.size(), 30 * row);
  ASSERT_EQ(second.size(), 30 * row);
  EXPECT_NE(first, second);
  EXPECT_TRUE(std::equal(second.begin(), second.begin() + 24 * row, first.begin() + 6 * row));
}

TEST_F(BandCapture, ALandscapePageArrivesTurnedIntoItsPortraitShape) {
  // Bands of 24 x 40: each adds 24 rows of 40 pixels; four of them make 96 rows.
  host.device.devmode.dmOrientation = 2;
  SetPage(0, 96);
  ASSERT_TRUE(host.PrintBandedPage(24, 40, 4, Picture));
  EXPECT_EQ(g_JobState.lastWidth, 40);
  EXPECT_EQ(g_JobState.lastHeight, 96);

  const std::vector<DecodedJbig> pages = DecodedPages();
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_TRUE(pages[0].ok) << pages[0].error;
  // Band b's pixel (x, y) lands on page row 95 - (24 b + x), column y.
  const TestPage drawn = TestPage::Drawn(40, 96, [](LONG column, LONG row) {
    const LONG turned = 95 - row;
    return Picture(turned % 24, (turned / 24) * 40 + column) == kBlack;
  });
  EXPECT_EQ(PixelsDiffering(drawn, pages[0].image), 0u);
}

// Text: dark strokes with soft edges on white. Pictures: colours that
// change everywhere, so that the halftone prints dots all over.
std::array<BYTE, 3> Text(LONG x, LONG y) {
  const LONG stroke = (x / 3 + y) % 29;
  if (y % 40 > 30 || stroke > 6) return kWhite;
  const BYTE ink = static_cast<BYTE>(stroke == 0 || stroke == 6 ? 160 : 20);
  return {ink, ink, ink};
}
std::array<BYTE, 3> Photo(LONG x, LONG y) {
  return {static_cast<BYTE>(x * 255 / 700), static_cast<BYTE>((x * y) % 251), static_cast<BYTE>(y * 255 / 400 ^ x)};
}

// The band's halftone and clear shared among threads give the job stream
// of the calling thread alone, byte for byte: parts meet exactly and take
// the matrix where their rows or columns begin; and the whole band is left
// white.
TEST_F(BandCapture, TheJobStreamIsTheSameOnOneThreadAndOnSeveral) {
  struct Case {
    const char* name;
    bool landscape;
    std::array<BYTE, 3> (*colour)(LONG, LONG);
    SHORT brightness;
  } cases[] = {
      {"text page", false, Text, 0},
      {"picture page", false, Photo, 3},
      {"landscape picture page", true, Photo, 1},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> streams[2];
    for (const int helpers : {0, 3}) {
      SCOPED_TRACE(::testing::Message() << c.name << ", " << helpers << " helpers");
      ResetRenderStateForTests();
      SetBandHelpersForTests(helpers);
      host.device.writes.clear();
      host.device.devmode.dmOrientation = c.landscape ? 2 : 1;
      std::u16string name = u"bands";
      ASSERT_TRUE(OEMStartDoc(&host.surface, name.data(), 1));
      // Portrait bands of 700 x 101 rows; landscape bands of 100 columns x 700.
      if (c.landscape) {
        SetPage(0, 400, c.brightness);
        ASSERT_TRUE(host.PrintBandedPage(100, 700, 4, c.colour));
      } else {
        SetPage(404, 0, c.brightness);
        ASSERT_TRUE(host.PrintBandedPage(700, 101, 4, c.colour));
      }
      streams[helpers == 0 ? 0 : 1] = host.device.Stream();
      ASSERT_EQ(DecodedPages().size(), 1u);
      EXPECT_EQ(std::count(host.bits.begin(), host.bits.end(), 0xFF), static_cast<long>(host.bits.size()))
          << "the last band cleared to white";
    }
    EXPECT_TRUE(streams[0] == streams[1]) << c.name;
  }
  SetBandHelpersForTests(-1);
}

}  // namespace
