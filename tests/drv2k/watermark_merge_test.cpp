// The watermark merge: which file a page takes, where its rows land on the
// page in each road, the first-page rule, and files that are missing, short
// or drawn for another page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drv2k/flow/job_state.h"
#include "drv2k/flow/test_reset.h"
#include "drv2k/page/watermark_merge.h"
#include "platform/win/sim/testing.h"
#include "tests/drv2k/support/data_folder.h"
#include "tests/drv2k/support/jobstream_fakes.h"
#include "tests/drv2k/support/watermark_files.h"

namespace {

// A page 40 pixels wide (rows of 8 bytes) and 3 rows high.
constexpr int kWidth = 40;
constexpr int kHeight = 3;
constexpr size_t kRow = 8;

// File rows: row 0 has pixel 0 black, row 1 pixel 1, row 2 pixel 32.
std::vector<BYTE> MarkRows() {
  std::vector<BYTE> rows(kRow * kHeight, 0);
  rows[0] = 0x80;
  rows[kRow + 0] = 0x40;
  rows[2 * kRow + 4] = 0x80;
  return rows;
}

class WatermarkMergeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateDataFolder();
    ResetRenderStateForTests();
    device.devmode.dmPaperSize = DMPAPER_A4;
    oem.wm.printing = 1;
    device.SetPrivateDevmode(oem);
    surface.dhpdev = reinterpret_cast<DHPDEV>(&device.devobj);
  }
  void TearDown() override { ResetRenderStateForTests(); }

  void SetWatermark(BYTE printing, BYTE firstonly) {
    oem.wm.printing = printing;
    oem.wm.firstonly = firstonly;
    device.SetPrivateDevmode(oem);
  }

  // A page of the shape's white with the watermark laid over it.
  std::vector<BYTE> Merged(WatermarkShape shape, bool* merged = nullptr) {
    std::vector<BYTE> page(kRow * kHeight, shape == WatermarkShape::Banded ? 0x00 : 0xFF);
    bool ok = true;
    if (shape == WatermarkShape::Banded) MergeWaterMarkV(&surface, page.data(), kWidth, kHeight);
    if (shape == WatermarkShape::UnbandedPortrait) ok = MergeWaterMarkPortrait(&surface, page.data(), kWidth, kHeight);
    if (shape == WatermarkShape::UnbandedLandscape) MergeWaterMarkH(&surface, page.data(), kWidth, kHeight);
    if (merged != nullptr) *merged = ok;
    return page;
  }

  ScopedMachineRoot root;
  FakeSpoolDevice device;
  OEMDEV oem;
  SURFOBJ surface{};
};

TEST(WatermarkFileName, FollowsThePaperAndTheRoad) {
  struct Case {
    SHORT paper;
    WatermarkShape shape;
    std::u16string name;
  };
  const Case cases[] = {
      {1, WatermarkShape::Banded, u"WaterMarkVLETTER.bmp"},
      {9, WatermarkShape::UnbandedLandscape, u"WaterMarkHA4.bmp"},
      {11, WatermarkShape::Banded, u"WaterMarkVA5.bmp"},  // also a landscape A5 page
      {13, WatermarkShape::UnbandedPortrait, u"WaterMarkVB5.bmp"},
      {70, WatermarkShape::UnbandedLandscape, u"WaterMarkHA6.bmp"},
      {88, WatermarkShape::Banded, u"WaterMarkVB6.bmp"},
      {256, WatermarkShape::UnbandedLandscape, u"WaterMarkH16K.bmp"},
      {257, WatermarkShape::UnbandedPortrait, u"WaterMarkV32K.bmp"},
      {258, WatermarkShape::Banded, u"WaterMarkVA4.bmp"},
      {258, WatermarkShape::UnbandedPortrait, u"WaterMarkVBank.bmp"},
      {258, WatermarkShape::UnbandedLandscape, u"WaterMarkHBank.bmp"},
      {8, WatermarkShape::UnbandedLandscape, u"WaterMarkHA4.bmp"},
      {12, WatermarkShape::Banded, u"WaterMarkVA4.bmp"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WatermarkFileName(c.paper, c.shape), c.name) << c.paper << " " << static_cast<int>(c.shape);
  }
}

// The file's rows are mirrored over the page width (pixel x lands on
// 39 - x): banded rows are ORed in top first, the unbanded portrait rows
// blacken the surface top first, the landscape rows bottom first.
TEST_F(WatermarkMergeTest, RowsLandMirroredWhereTheRoadPutsThem) {
  WriteWatermarkFile(u"WaterMarkVA4.bmp", kWidth, kHeight, MarkRows());
  WriteWatermarkFile(u"WaterMarkHA4.bmp", kWidth, kHeight, MarkRows());
  struct Case {
    WatermarkShape shape;
    std::vector<BYTE> expected;
  };
  const Case cases[] = {
      {WatermarkShape::Banded,
       {0, 0, 0, 0, 0x01, 0, 0, 0, /**/ 0, 0, 0, 0, 0x02, 0, 0, 0, /**/ 0x01, 0, 0, 0, 0, 0, 0, 0}},
      {WatermarkShape::UnbandedPortrait,
       {0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, /**/ 0xFF, 0xFF, 0xFF, 0xFF, 0xFD, 0xFF, 0xFF, 0xFF,
        /**/ 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {WatermarkShape::UnbandedLandscape,
       {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, /**/ 0xFF, 0xFF, 0xFF, 0xFF, 0xFD, 0xFF, 0xFF, 0xFF,
        /**/ 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF}},
  };
  for (const Case& c : cases) EXPECT_EQ(Merged(c.shape), c.expected) << static_cast<int>(c.shape);
}

TEST_F(WatermarkMergeTest, BandedMergeKeepsWhatThePageHolds) {
  WriteWatermarkFile(u"WaterMarkVA4.bmp", kWidth, kHeight, MarkRows());
  std::vector<BYTE> page(kRow * kHeight, 0);
  page[4] = 0x80;
  MergeWaterMarkV(&surface, page.data(), kWidth, kHeight);
  EXPECT_EQ(page[4], 0x81);
}

// Pages 0, 1 and 2 of a job.
TEST_F(WatermarkMergeTest, FirstPageRule) {
  WriteWatermarkFile(u"WaterMarkVA4.bmp", kWidth, kHeight, MarkRows());
  struct Case {
    BYTE printing;
    BYTE firstonly;
    std::vector<bool> merged;
  };
  const Case cases[] = {
      {1, 1, {true, false, false}},
      {1, 0, {true, true, true}},
      {0, 0, {false, false, false}},
      {0, 1, {false, false, false}},
      {2, 2, {true, true, true}},  // only 1 means the first page only
  };
  const std::vector<BYTE> white(kRow * kHeight, 0);
  for (const Case& c : cases) {
    SetWatermark(c.printing, c.firstonly);
    for (SHORT page = 0; page < 3; ++page) {
      g_JobState.sPageNum = page;
      EXPECT_EQ(Merged(WatermarkShape::Banded) != white, c.merged[page])
          << int{c.printing} << " " << int{c.firstonly} << " page " << page;
    }
  }
}

// Whatever is wrong with the file, the page keeps every byte it had and no
// file is made; the portrait merge of the unbanded road says so.
TEST_F(WatermarkMergeTest, UnusableFilesLeaveThePageAsItWas) {
  struct Case {
    const char* what;
    LONG width;
    LONG height;
    size_t rowBytes;  // bytes after the header
  };
  const Case cases[] = {
      {"one byte short", kWidth, kHeight, kRow * kHeight - 1},
      {"header only", kWidth, kHeight, 0},
      {"fewer rows than the page", kWidth, kHeight - 1, kRow * kHeight},
      // Drawn at half the resolution: its rows are half as long, and the file
      // holds as many bytes as the page needs.
      {"another row length", 32, 2 * kHeight, kRow * kHeight},
      {"a negative width", -kWidth, kHeight, kRow * kHeight},
  };
  for (const Case& c : cases) {
    std::vector<BYTE> rows(c.rowBytes, 0xFF);
    WriteWatermarkFile(u"WaterMarkVA4.bmp", c.width, c.height, rows);
    bool merged = true;
    EXPECT_EQ(Merged(WatermarkShape::UnbandedPortrait, &merged), std::vector<BYTE>(kRow * kHeight, 0xFF)) << c.what;
    EXPECT_FALSE(merged) << c.what;
    EXPECT_EQ(Merged(WatermarkShape::Banded), std::vector<BYTE>(kRow * kHeight, 0x00)) << c.what;
  }
}

TEST_F(WatermarkMergeTest, MissingFileIsNotCreated) {
  bool merged = true;
  EXPECT_EQ(Merged(WatermarkShape::UnbandedPortrait, &merged), std::vector<BYTE>(kRow * kHeight, 0xFF));
  EXPECT_FALSE(merged);
  EXPECT_EQ(Merged(WatermarkShape::Banded), std::vector<BYTE>(kRow * kHeight, 0x00));
  EXPECT_EQ(Merged(WatermarkShape::UnbandedLandscape), std::vector<BYTE>(kRow * kHeight, 0xFF));
  EXPECT_FALSE(WatermarkFileExists(u"WaterMarkVA4.bmp"));
  EXPECT_FALSE(WatermarkFileExists(u"WaterMarkHA4.bmp"));
}

TEST_F(WatermarkMergeTest, NoWatermarkDueIsNoFailure) {
  SetWatermark(0, 0);
  bool merged = false;
  Merged(WatermarkShape::UnbandedPortrait, &merged);
  EXPECT_TRUE(merged);
}

}  // namespace
