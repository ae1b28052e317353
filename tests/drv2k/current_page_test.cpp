/*
 * Drives SetCurrentPage and GetCurrentPage on a simulated machine and checks what each leaves
 * behind. SetCurrentPage turns the public DEVMODE and the private record into sections of the
 * settings file, which the tests read back as text. GetCurrentPage adjusts the caller's zoom,
 * layout and page count and writes Rotate180 and ZoomOptions back into the record held with the
 * device. The fixture links surface, device and DEVMODE by pointers, so a test changes dm_ or
 * record_ first and calls Hold() before GetCurrentPage. The turn of an N-up job also depends on
 * the global g_JobState, which is reset around each test.
 */
#include "drv2k/flow/current_page.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/oemdev_settings.h"
#include "common/paper_table.h"
#include "common/settings_file.h"
#include "common/text_units.h"
#include "drv2k/flow/job_state.h"
#include "drv2k/flow/print_log.h"
#include "drv2k/flow/private_devmode.h"
#include "drv2k/flow/test_reset.h"
#include "platform/win/files.h"
#include "platform/win/profile.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/sim/machine.h"
#include "platform/win/sim/testing.h"
#include "tests/drv2k/support/data_folder.h"

namespace {

class PageSettings : public ::testing::Test {
 protected:
  // The paper sizes are in tenths of a millimetre, as DEVMODE defines them, so 2100 x 2970 is A4.
  // pOEMDM stays null here: until Hold() runs, the device has a public DEVMODE but no private
  // record, and MissingDeviceOrRecordIsRefused depends on that.
  void SetUp() override {
    ResetRenderStateForTests();
    auto folder = MapWindowsPath(DataFolderPath());
    ASSERT_TRUE(folder);
    std::filesystem::create_directories(*folder);
    SetFactoryDefaults(record_);
    dm_.dmSize = sizeof dm_;
    dm_.dmOrientation = DMORIENT_PORTRAIT;
    dm_.dmPaperSize = DMPAPER_A4;
    dm_.dmPaperWidth = 2100;
    dm_.dmPaperLength = 2970;
    dm_.dmPrintQuality = 600;
    dm_.dmYResolution = 600;
    dm_.dmCopies = 1;
    device_.pPublicDM = &dm_;
    surface_.dhpdev = reinterpret_cast<DHPDEV>(&device_);
  }
  void TearDown() override { ResetRenderStateForTests(); }

  // A path that cannot be mapped or a file that cannot be read gives "(none)", so a failed
  // comparison shows a readable text instead of an access to an empty optional.
  std::string SettingsFileText() {
    auto file = MapWindowsPath(SettingsFilePath());
    return file ? ReadHostFile(*file).value_or("(none)") : "(none)";
  }

  // The job's record as the host keeps it with the device.
  void Hold() {
    // The pointer is set again after the assignment, because held_ may move to a new buffer.
    // Changes made to record_ after this call do not reach the device until Hold() is called
    // again.
    held_ = record_.Encode();
    SetOEMDevHeader(held_);
    device_.pOEMDM = held_.data();
  }
  // Decodes the bytes behind pOEMDM, which is where GetCurrentPage leaves its changes; record_
  // remains the test's own copy.
  OEMDEV Held() const { return OEMDEV::Decode(held_); }

  ScopedMachineRoot root_;
  OEMDEV record_;
  DEVMODEW dm_{};
  DEVOBJ device_{};
  SURFOBJ surface_{};
  std::vector<BYTE> held_;
};

// A3 is beyond the A4 limits, so the file gets ZoomOptions=1 although the record says 0. Other
// values are translated on the way: landscape (2) becomes Orientation=1, media code 359 becomes
// PaperType=2 and Poster 2 becomes 4, while PrintLayout 1 and NupPages 7 come out as 0 and 1.
TEST_F(PageSettings, JobInfoAndWatermarkOfAnOversizeLandscapePage) {
  dm_.dmOrientation = DMORIENT_LANDSCAPE;
  dm_.dmPaperSize = DMPAPER_A3;
  dm_.dmPaperWidth = 2970;
  dm_.dmPaperLength = 4200;
  dm_.dmCopies = 3;
  dm_.dmCollate = 1;
  record_.PaperType = 359;
  record_.PrintLayout = 1;
  record_.NupPages = 7;
  record_.Poster = 2;
  record_.wm.printing = 1;
  // The line breaks and the bracketed name would start a false section if they reached the file as
  // they are. The expected value joins the three lines into one, and the percent sign has to
  // survive unchanged.
  SetFieldText(record_.wm.text, u"100% Top\r\n[JobInfo]\r\nSecret");
  SetFieldText(record_.wm.file, u"C:\\Marks\\Entw\u00fcrfe.bmp");
  // With printing at 0 the whole [LetterHead] section is left out, so this text must not show up
  // in the file.
  record_.lh.printing = 0;
  SetFieldText(record_.lh.text, u"never written");

  EXPECT_TRUE(SetCurrentPage(&surface_, &dm_, record_));
  // The whole file is compared, so the order of the keys, the CR LF line ends and the absence of
  // further sections count as well. The u-umlaut of the file name is expected as the two UTF-8
  // bytes C3 BC.
  EXPECT_EQ(SettingsFileText(),
            "[JobInfo]\r\n"
            "OS=2000\r\nManualDouble=0\r\nSideMode=0\r\nxResolution=600\r\nyResolution=600\r\nOrientation=1\r\n"
            "Copies=3\r\nCollate=1\r\nPaperType=2\r\nTonerSave=0\r\nPrintLayout=0\r\nNupPages=1\r\nNupOrder=0\r\n"
            "NupFrame=0\r\nZoomOptions=1\r\nZoomTo=0\r\nZoomRatio=100\r\nZoomLocation=0\r\nRotate180=0\r\n"
            "TopMargin=50\r\nLeftMargin=50\r\nPaperWidth=2970\r\nPaperLength=4200\r\nUserWidth=2100\r\n"
            "UserLength=2970\r\nPoster=4\r\nDSided=0\r\nds_edge=0\r\nLetterHead=0\r\nWaterMark=1\r\n"
            "[WaterMark]\r\n"
            "printing=1\r\nplacement=1\r\ntype=0\r\nfirstonly=0\r\nintensity=50\r\nxoffset=0\r\nyoffset=0\r\n"
            "unit=0\r\ntext=100% Top[JobInfo]Secret\r\nfontname=Arial\r\nfontsize=72\r\nfontcolor=8421504\r\n"
            "angle=55\r\nunderline=0\r\nbold=0\r\nitalic=0\r\noutline=0\r\nstrikeout=0\r\n"
            "file=C:\\Marks\\Entw\xc3\xbcrfe.bmp\r\nformat=0\r\nimagesize=0\r\n");
  EXPECT_EQ(record_.ZoomOptions, 0) << "the record is not changed";
}

// Of the media codes only 358, 359 and 360 are media types (1, 2, 3).
TEST_F(PageSettings, MediaCodesBecomeTheJobsPaperType) {
  // 357 and 361 lie just outside the range on either side and give 0; inside it the result is the
  // code less 357, for example 360 - 357 = 3.
  const std::pair<SHORT, const char*> cases[] = {{357, "0"}, {358, "1"}, {359, "2"}, {360, "3"}, {361, "0"}};
  for (const auto& [code, paperType] : cases) {
    record_.PaperType = code;
    EXPECT_TRUE(SetCurrentPage(&surface_, &dm_, record_));
    // The line breaks around the key make this match a whole line, so neither a longer key name
    // nor a longer number can satisfy it.
    EXPECT_NE(SettingsFileText().find(std::string("\r\nPaperType=") + paperType + "\r\n"), std::string::npos) << code;
  }
}

// SetCurrentPage updates the file key by key and does not rewrite it. The foreign section and
// PaperSource stay, and Copies changes from 9 to 1 in its old place, ahead of OS, while new keys
// are added behind it.
TEST_F(PageSettings, LetterheadSectionAndOtherWritersKeys) {
  const std::u16string file = SettingsFilePath();
  ASSERT_TRUE(WritePrivateProfileStringW(u"DRVDRV", u"LANGUAGE", u"2", file.c_str()));
  ASSERT_TRUE(WritePrivateProfileStringW(u"JobInfo", u"PaperSource", u"3", file.c_str()));
  ASSERT_TRUE(WritePrivateProfileStringW(u"JobInfo", u"Copies", u"9", file.c_str()));
  record_.lh.printing = 1;
  record_.lh.bold = 1;
  SetFieldText(record_.lh.fontname, std::u16string(31, u'F'));
  record_.NupPages = 1;
  record_.PrintLayout = 1;

  EXPECT_TRUE(SetCurrentPage(&surface_, &dm_, record_));
  const std::string text = SettingsFileText();
  // rfind with position 0 can match only at the start of the text, so this checks how the file
  // begins.
  EXPECT_EQ(text.rfind("[DRVDRV]\r\nLANGUAGE=2\r\n[JobInfo]\r\nPaperSource=3\r\nCopies=1\r\nOS=2000\r\n", 0), 0u)
      << text;
  // The record holds an index and the file the number of pages: index 1 is written as 2.
  EXPECT_NE(text.find("PrintLayout=1\r\nNupPages=2\r\n"), std::string::npos);
  EXPECT_NE(text.find("LetterHead=1\r\nWaterMark=0\r\n[LetterHead]\r\n"
                      "printing=1\r\nplacement=1\r\nfirstonly=0\r\ntext=" + ForBuild<std::string>("Quenmar T8830", "Quenmar RTX6650BW_NET MONITOR") + "\r\nfontname=" +
                      std::string(31, 'F') +
                      "\r\nfontsize=10\r\nfontcolor=0\r\nunderline=0\r\nbold=1\r\nitalic=0\r\nstrikeout=0\r\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("[WaterMark]"), std::string::npos);
}

TEST_F(PageSettings, NupTurnHappensOncePerJob) {
  struct Case {
    SHORT orientation;
    SHORT nupPages;
    bool turns;
  } cases[] = {
      {DMORIENT_LANDSCAPE, 1, true},                 // two per sheet
      {DMORIENT_LANDSCAPE, 3, true},                 // six per sheet
      {DMORIENT_LANDSCAPE, 6, true},                 // the raw value 6 also counts
      {DMORIENT_LANDSCAPE, 2, false},                // four per sheet
      {DMORIENT_PORTRAIT, 3, false},  {0, 1, true},  // anything but portrait
  };
  // The reset clears the mark that the turn was done; without it only the first case that turns
  // would do so.
  for (const Case& c : cases) {
    ResetRenderStateForTests();
    dm_.dmOrientation = c.orientation;
    record_.NupPages = c.nupPages;
    record_.Rotate180 = 0;
    Hold();
    for (int page = 0; page < 2; ++page) {
      // Each page reads the record the host holds, as the page paths do, so
      // page 2 sees what page 1 wrote back.
      OEMDEV onPage = ReadPrivateDevmode(&device_);
      // The layout starts at 1 and the count at the job's own number, so the 0 and 1 expected
      // below show that GetCurrentPage replaced them. Index 1, for example, goes in as two pages
      // and comes back as one.
      int paper = 0, zoom = -1, layout = 1, count = NupPagesCount(c.nupPages);
      EXPECT_TRUE(GetCurrentPage(&surface_, onPage, &paper, &zoom, &layout, &count));
      EXPECT_EQ(layout, 0);
      EXPECT_EQ(count, 1);
      // The turn flips Rotate180, so a second flip on page 2 would bring it back to 0. That the
      // value is still 1 there shows that the turn was made once.
      EXPECT_EQ(Held().Rotate180, c.turns ? 1 : 0) << c.orientation << " " << c.nupPages << " page " << page;
    }
  }
  // The next job turns it back.
  g_JobState.nupRotateDone = false;
  record_.Rotate180 = 1;
  dm_.dmOrientation = DMORIENT_LANDSCAPE;
  record_.NupPages = 1;
  Hold();
  OEMDEV onPage = ReadPrivateDevmode(&device_);
  int paper = 0, zoom = 0, layout = 0, count = 2;
  GetCurrentPage(&surface_, onPage, &paper, &zoom, &layout, &count);
  EXPECT_EQ(Held().Rotate180, 0);
}

TEST_F(PageSettings, NupTurnIsWrittenToThePrintLog) {
  const std::u16string log = kPrintLogFile;
  // The copy brings no terminator with it, so the path ends properly only if the units behind it
  // in logPath are already zero.
  std::copy(log.begin(), log.end(), g_JobState.logPath);
  dm_.dmOrientation = DMORIENT_LANDSCAPE;
  record_.NupPages = 1;
  Hold();
  int paper = 0, zoom = 0, layout = 0, count = 2;
  GetCurrentPage(&surface_, record_, &paper, &zoom, &layout, &count);
  auto file = MapWindowsPath(log);
  ASSERT_TRUE(file);
  // The match stops at the name Rotate180, so the value logged after it is not compared.
  EXPECT_NE(ReadHostFile(*file).value_or("").find("1=    sNupPages 2 1, Rotate180"), std::string::npos);
}

// A page is zoomed when its width exceeds 2160 or its length exceeds 3560, in tenths of a
// millimetre. 2161 x 2794 is one unit too wide and 2159 x 3561 one too long; both get ZoomOptions
// 1 and zoom paper 0. A page within the limits gets its own paper index as zoom paper.
TEST_F(PageSettings, OversizeOrLargePagesAreZoomedOntoA4) {
  struct Case {
    int paperIndex;
    SHORT width;
    SHORT length;
    SHORT zoomOptions;
    SHORT zoomOptionsAfter;
    int zoomAfter;
  } cases[] = {
      {1, 2970, 4200, 0, 1, 0},          // A3
      {26, 3280, 4530, 0, 1, 0},         // A3 wide
      {V_USE, 2159, 3556, 0, 0, V_USE},  // Legal fits
      {V_USE, 2161, 2794, 0, 1, 0},     {V_USE, 2159, 3561, 0, 1, 0},
      {V_USE, 2160, 2794, 0, 0, V_USE}, {V_USE, 2159, 3560, 0, 0, V_USE},  // at the limits: not zoomed
      {5, 2159, 2794, 0, 0, 5},         {1, 2970, 4200, 1, 1, 7},  // zoom already chosen: the zoom paper stays
  };
  for (const Case& c : cases) {
    dm_.dmPaperWidth = c.width;
    dm_.dmPaperLength = c.length;
    record_.ZoomOptions = c.zoomOptions;
    Hold();
    // The zoom starts at 7, a value no other row expects, so the last row can show that an earlier
    // choice of zoom is left alone.
    int paper = c.paperIndex, zoom = 7, layout = 0, count = 1;
    EXPECT_TRUE(GetCurrentPage(&surface_, record_, &paper, &zoom, &layout, &count));
    EXPECT_EQ(paper, c.paperIndex);
    EXPECT_EQ(zoom, c.zoomAfter) << c.paperIndex << " " << c.width << "x" << c.length;
    EXPECT_EQ(Held().ZoomOptions, c.zoomOptionsAfter) << c.paperIndex << " " << c.width << "x" << c.length;
  }
}

// Hold() is not called here, so the second call finds the device through the surface but a null
// pOEMDM.
TEST_F(PageSettings, MissingDeviceOrRecordIsRefused) {
  int paper = 0, zoom = 0, layout = 0, count = 1;
  EXPECT_FALSE(GetCurrentPage(nullptr, record_, &paper, &zoom, &layout, &count));
  EXPECT_FALSE(GetCurrentPage(&surface_, record_, &paper, &zoom, &layout, &count)) << "no record held";
  EXPECT_FALSE(SetCurrentPage(&surface_, nullptr, record_));
}

}  // namespace
