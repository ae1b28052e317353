// Banded page assembly: the page read back from its bitmap file, turned,
// zoomed and sent; the test-job rule, the oversize rule, kept files, and
// pages that cannot be read or encoded.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "drv2k/band/mono_page_bmp.h"
#include "drv2k/flow/job_state.h"
#include "drv2k/flow/private_devmode.h"
#include "drv2k/page/image_manage.h"
#include "platform/win/debug.h"
#include "platform/win/sim/debug_capture.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/sim/machine.h"
#include "tests/drv2k/support/page_host.h"
#include "tests/drv2k/support/watermark_files.h"
#include "tools/decode-jobstream/job_pages.h"
#include "tools/decode-jobstream/jobstream_parse.h"

namespace {

const std::u16string kPageFile = TempFolderFile(kTestedBuild.pageBitmapStem, 0, u".bmp");
const std::u16string kJbigFile = TempFolderFile(kTestedBuild.pageJbigStem, 0, u".jbg");
const std::u16string kDebugCopy = kTestedBuild.debugColorFile;
constexpr LONG kSide = 64;

bool Exists(const std::u16string& path) { return std::filesystem::exists(*MapWindowsPath(path)); }

// Black where drawn; the page is 64 x 64 (rows of 8 bytes).
template <class Rule>
TestPage Square(Rule rule) {
  return TestPage::Drawn(kSide, kSide, rule);
}

bool InBlock(LONG x, LONG y, LONG x0, LONG x1, LONG y0, LONG y1) { return x >= x0 && x < x1 && y >= y0 && y < y1; }

// An asymmetric picture: a block near the top left and a bar at the right.
bool Asymmetric(LONG x, LONG y) { return InBlock(x, y, 8, 24, 16, 32) || InBlock(x, y, 50, 52, 0, 40); }

class ImageManageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.device.devmode.dmOrientation = 1;
    host.device.devmode.dmPaperSize = 9;
    host.device.devmode.dmDuplex = 1;
    oem.ulVertRes = kSide;
    oem.ulHorzRes = kSide;
    oem.ZoomRatio = 100;
    host.SetBand(kSide, 16, BMF_24BPP);
  }

  void StartJob(const char16_t* name) {
    std::u16string copy = name;
    ASSERT_TRUE(OEMStartDoc(&host.surface, copy.data(), 0));
  }

  // The page as the bands would have left it in the bitmap file of the
  // page counter's page.
  void CapturePage(const TestPage& page) {
    host.device.SetPrivateDevmode(oem);
    const std::u16string file = TempFolderFile(kTestedBuild.pageBitmapStem, g_JobState.sPageNum, u".bmp");
    ASSERT_TRUE(CreateMonoPageBmp(file.c_str(), kSide, kSide));
    ASSERT_TRUE(AppendMonoPageRows(file.c_str(), page.bits));
  }

  // The one page the stream holds, decoded.
  BilevelImage SentPage() {
    const std::vector<uint8_t> stream = host.device.Stream();
    const ParsedJobStream parsed = ParseJobStream(stream);
    EXPECT_FALSE(parsed.error.has_value());
    std::vector<DecodedJbig> pages = DecodePages(parsed.records);
    EXPECT_EQ(pages.size(), 1u);
    if (pages.empty()) return {};
    EXPECT_TRUE(pages[0].ok) << pages[0].error;
    host.device.writes.clear();
    return pages[0].image;
  }

  // Sends the asymmetric page and tells whether it arrived turned.
  bool SentTurned() {
    CapturePage(Square(Asymmetric));
    EXPECT_TRUE(ImageManage(&host.surface));
    const BilevelImage sent = SentPage();
    if (PixelsDiffering(Square(Asymmetric), sent) == 0) return false;
    EXPECT_EQ(PixelsDiffering(Square([](LONG x, LONG y) { return Asymmetric(kSide - 1 - x, kSide - 1 - y); }), sent),
              0u);
    return true;
  }

  FakePageHost host;
  OEMDEV oem;
};

using Drawing = bool (*)(LONG x, LONG y);

// A portrait page is zoomed from the top left (through its mirror image); a
// landscape page through its half turn, so that its reduced picture comes
// to the bottom right of the turned page, which is the page's own top right
// once the landscape page is turned back. A centred zoom places the picture
// in the middle.
TEST_F(ImageManageTest, ZoomByRatioOrientationAndPlacement) {
  struct Case {
    const char* name;
    SHORT ratio;
    bool landscape;
    bool centred;
    Drawing drawn;
    Drawing expected;
  } cases[] = {
      // 50 percent: blocks of 2 x 2 merge, black only where all four are black.
      {"50", 50, false, false, [](LONG x, LONG y) { return InBlock(x, y, 8, 24, 16, 32) || (x == 40 && y == 40); },
       [](LONG x, LONG y) { return InBlock(x, y, 4, 12, 8, 16); }},
      // Ratios below the range zoom at its limit: 30 as 50.
      {"30", 30, false, false, [](LONG x, LONG y) { return InBlock(x, y, 8, 24, 16, 32) || (x == 40 && y == 40); },
       [](LONG x, LONG y) { return InBlock(x, y, 4, 12, 8, 16); }},
      // 100 percent keeps a black page black; the next case zooms into the
      // memory this page leaves behind.
      {"100 black", 100, false, false, [](LONG, LONG) { return true; }, [](LONG, LONG) { return true; }},
      // Centred: the 32 x 32 picture starts 16 columns and 16 rows in.
      {"50 centred", 50, false, true, [](LONG x, LONG y) { return InBlock(x, y, 8, 24, 16, 32); },
       [](LONG x, LONG y) { return InBlock(x, y, 20, 28, 24, 32); }},
      // Landscape: the page turned for its orientation and turned again for
      // the zoom (so as read, its block at 8..24, 16..32), reduced into the
      // top left (4..12, 8..16), moved to the end of its rows (36..44) and
      // turned back.
      {"50 landscape", 50, true, false, [](LONG x, LONG y) { return InBlock(x, y, 8, 24, 16, 32); },
       [](LONG x, LONG y) { return InBlock(x, y, 20, 28, 48, 56); }},
      // 150 percent: the picture grows from the top left and what no longer
      // fits is cut (the rows below 42 of 64 fall off the page). The zoom
      // steps through the mirrored page, so the block's edge column lands one
      // pixel further on.
      {"150", 150, false, false, [](LONG x, LONG y) { return InBlock(x, y, 0, 16, 0, 16) || y == 50; },
       [](LONG x, LONG y) { return InBlock(x, y, 0, 25, 0, 24); }},
      // Ratios beyond the range zoom at its limit: 250 as 200. The zoom reads
      // no row past the page, so the enlarged half page ends one row short.
      {"250", 250, false, false, [](LONG x, LONG y) { return InBlock(x, y, 0, 16, 0, 16); },
       [](LONG x, LONG y) { return InBlock(x, y, 0, 33, 0, 31); }},
  };
  StartJob(u"zoom");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    oem.ZoomOptions = 1;
    oem.ZoomRatio = c.ratio;
    oem.ZoomTo = 0;
    oem.ZoomLocation = c.centred ? 1 : 0;
    host.device.devmode.dmOrientation = c.landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    // A landscape page is as wide as a band is high.
    host.SetBand(c.landscape ? 16 : kSide, c.landscape ? kSide : 16, BMF_24BPP);
    CapturePage(Square(c.drawn));
    ASSERT_TRUE(ImageManage(&host.surface));
    EXPECT_EQ(PixelsDiffering(Square(c.expected), SentPage()), 0u);
  }
}

TEST_F(ImageManageTest, TestJobRuleAndTheHalfTurnSetting) {
  StartJob(u"Report");
  EXPECT_FALSE(SentTurned());

  // The test switch names this job the test job and turns its pages.
  SetProfileValue(kPrintLogFile, u"INFO", u"TEST", u"1");
  EXPECT_TRUE(SentTurned());
  EXPECT_EQ(ProfileValue(kPrintLogFile, u"INFO", u"TEST"), "0");
  EXPECT_EQ(ProfileValue(kPrintLogFile, u"INFO", u"TESTJOB"), "Report");
  EXPECT_TRUE(SentTurned());  // later pages too

  // Both turns together leave the page as it was.
  oem.Rotate180 = 1;
  EXPECT_FALSE(SentTurned());

  StartJob(u"Other");
  EXPECT_TRUE(SentTurned());  // only the setting
  oem.Rotate180 = 0;
  EXPECT_FALSE(SentTurned());
}

TEST_F(ImageManageTest, ThePagesSettingsGoToThePrintLog) {
  StartJob(u"Settings");
  // Twelve values that differ, so that a value logged under another key shows.
  host.device.devmode.dmPaperSize = 7;  // Executive: index 10
  host.device.devmode.dmPaperWidth = 1842;
  host.device.devmode.dmPaperLength = 2667;
  host.device.devmode.dmOrientation = DMORIENT_LANDSCAPE;
  host.device.devmode.dmDuplex = 3;
  oem.Rotate180 = 1;
  oem.PaperType = 358;
  oem.PrintLayout = 7;
  oem.NupPages = 5;
  oem.Poster = 6;
  oem.Brightness = 4;
  CapturePage(Square(Asymmetric));
  ASSERT_TRUE(ImageManage(&host.surface));

  // The network build logs neither the level (select) nor the step's name.
  const std::string log = ReadHostFile(*MapWindowsPath(kPrintLogFile)).value_or("");
  const size_t start = log.find("=    ImageManage\r\n");
  const size_t settings = log.find(
      "=    Print para is : width 1842, length 2667, PaperSize 10, 180 1, Orientation 2, PaperType 358, Duplex 3, "
      "Scale 0, PrintLayout 7, NupPages 5, Poster 6" +
      ForBuild<std::string>(", select 4\r\n", "\r\n"));
  ASSERT_NE(settings, std::string::npos) << log;
  EXPECT_NE(log.find(ForBuild<std::string>("=    Color Print, output: 4710-Color.bmp\r\n",
                                           "=    Color Print, output: 4710net-Color.bmp\r\n"),
                     settings),
            std::string::npos)
      << log;
  if (kTestedBuild.network) {
    EXPECT_EQ(start, std::string::npos) << log;
  } else {
    ASSERT_NE(start, std::string::npos) << log;
    EXPECT_LT(start, settings);
  }
  // The whole INFO section, in the order the keys were first written.
  const size_t info = log.find("[INFO]\r\n");
  ASSERT_NE(info, std::string::npos) << log;
  const size_t end = log.find("\r\n[", info + 1);
  EXPECT_EQ(log.substr(info, end == std::string::npos ? std::string::npos : end + 2 - info),
            "[INFO]\r\nJOB=Settings\r\nwidth=1842\r\nlength=2667\r\nPaperSize=10\r\n180=1\r\nOrientation=2\r\n"
            "PaperType=358\r\nDuplex=3\r\nScale=0\r\nPrintLayout=7\r\nNupPages=5\r\nPoster=6\r\n" +
                ForBuild<std::string>("select=4\r\n", ""));
}

TEST_F(ImageManageTest, AnUnnamedJobIsTheTestJobUntilOneIsNamed) {
  StartJob(u"");
  EXPECT_TRUE(SentTurned());
}

TEST_F(ImageManageTest, OversizePaperIsZoomedForTheRestOfTheJob) {
  StartJob(u"A3 job");
  host.device.devmode.dmPaperSize = 8;  // A3
  CapturePage(Square(Asymmetric));
  ASSERT_TRUE(ImageManage(&host.surface));
  EXPECT_EQ(ReadPrivateDevmode(&host.device.devobj).ZoomOptions, 1);
  EXPECT_EQ(ProfileValue(kPrintLogFile, u"INFO", u"Scale"), "1") << "the page's settings are logged zoomed";
  ASSERT_FALSE(host.device.writes.empty());
  EXPECT_EQ(host.device.writes[0], "MediaSize=custom_size_21.0x29.7mm;");
}

// A paper the table does not know is the custom size, index 45, named by
// the page's own width and length.
TEST_F(ImageManageTest, AnUnknownPaperIsSentAsACustomSize) {
  StartJob(u"custom");
  host.device.devmode.dmPaperSize = 300;
  host.device.devmode.dmPaperWidth = 1000;
  host.device.devmode.dmPaperLength = 1500;
  CapturePage(Square(Asymmetric));
  ASSERT_TRUE(ImageManage(&host.surface));
  EXPECT_EQ(ProfileValue(kPrintLogFile, u"INFO", u"PaperSize"), "45");
  ASSERT_FALSE(host.device.writes.empty());
  EXPECT_EQ(host.device.writes[0], "MediaSize=custom_size_100x150mm;");
}

TEST_F(ImageManageTest, KeptFilesStayInTheTempFolder) {
  SetProfileValue(kSettingsFile, u"DRVDRV", u"SAVEFILE", u"1");
  StartJob(u"kept");
  CapturePage(Square(Asymmetric));
  ASSERT_TRUE(ImageManage(&host.surface));
  EXPECT_TRUE(Exists(kPageFile));
  EXPECT_TRUE(Exists(kJbigFile));
  // The debug copy: the headers as read and the page turned a half turn.
  const std::vector<BYTE> expected = [] {
    std::vector<BYTE> bytes = MonoPageBmpHeader(kSide, kSide);
    const TestPage page = Square([](LONG x, LONG y) { return Asymmetric(kSide - 1 - x, kSide - 1 - y); });
    bytes.insert(bytes.end(), page.bits.begin(), page.bits.end());
    return bytes;
  }();
  const auto copy = ReadHostFile(*MapWindowsPath(kDebugCopy));
  ASSERT_TRUE(copy.has_value());
  EXPECT_EQ(std::vector<BYTE>(copy->begin(), copy->end()), expected);
}

TEST_F(ImageManageTest, APageThatCannotBeReadOrEncodedWritesNoRecords) {
  StartJob(u"lost");
  host.device.SetPrivateDevmode(oem);
  {
    DebugCapture capture;
    EXPECT_FALSE(ImageManage(&host.surface));  // no page file at all
    EXPECT_FALSE(capture.Lines().empty());
  }
  EXPECT_FALSE(Exists(kPageFile));
  EXPECT_TRUE(host.device.writes.empty());
  EXPECT_EQ(g_JobState.sPageNum, 0);

  // The JBIG file cannot be created where a folder of that name stands.
  CreateDirectoryW(kJbigFile.c_str(), nullptr);
  CapturePage(Square(Asymmetric));
  EXPECT_FALSE(ImageManage(&host.surface));
  EXPECT_TRUE(host.device.writes.empty());
  EXPECT_EQ(g_JobState.sPageNum, 0);
}

// A landscape A5 page takes the portrait A5 watermark, laid over the page
// after its turn: the file's first row, mirrored, on the page's top row.
TEST_F(ImageManageTest, TheWatermarkLiesOverTheTurnedPage) {
  StartJob(u"watermark");
  host.device.devmode.dmPaperSize = 11;
  host.device.devmode.dmOrientation = 2;
  host.SetBand(16, kSide, BMF_24BPP);
  oem.wm.printing = 1;
  std::vector<BYTE> rows(8 * kSide, 0);
  rows[0] = 0x80;  // file row 0, pixel 0
  WriteWatermarkFile(u"WaterMarkVA5.bmp", kSide, kSide, rows);
  CapturePage(Square([](LONG, LONG) { return false; }));
  ASSERT_TRUE(ImageManage(&host.surface));
  EXPECT_EQ(PixelsDiffering(Square([](LONG x, LONG y) { return x == kSide - 1 && y == 0; }), SentPage()), 0u);
}

// Also after a black page, whose memory the next page takes over.
TEST_F(ImageManageTest, RowsTheFileLacksStayWhite) {
  StartJob(u"short");
  CapturePage(Square([](LONG, LONG) { return true; }));
  ASSERT_TRUE(ImageManage(&host.surface));
  EXPECT_EQ(PixelsDiffering(Square([](LONG, LONG) { return true; }), SentPage()), 0u);
  const TestPage page = Square(Asymmetric);
  const std::u16string kSecondPageFile = TempFolderFile(kTestedBuild.pageBitmapStem, 1, u".bmp");
  ASSERT_TRUE(CreateMonoPageBmp(kSecondPageFile.c_str(), kSide, kSide));
  ASSERT_TRUE(AppendMonoPageRows(kSecondPageFile.c_str(), std::span(page.bits).first(page.RowBytes() * 20)));
  ASSERT_TRUE(ImageManage(&host.surface));
  EXPECT_EQ(PixelsDiffering(Square([](LONG x, LONG y) { return y < 20 && Asymmetric(x, y); }), SentPage()), 0u);
}

}  // namespace
