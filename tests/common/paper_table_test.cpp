#include "common/paper_table.h"

#include <gtest/gtest.h>

#include "platform/win/debug.h"
#include "platform/win/sim/debug_capture.h"
#include "tests/support/tested_build.h"

namespace {

class PaperRules : public ::testing::Test {
 protected:
  void SetUp() override { ResetPaperTable(); }
  void TearDown() override { ResetPaperTable(); }

  // A page on a surface whose device carries the public DEVMODE.
  int IndexOf(SHORT code, SHORT width, SHORT length) {
    dm_ = DEVMODEW{};
    dm_.dmPaperSize = code;
    dm_.dmPaperWidth = width;
    dm_.dmPaperLength = length;
    device_ = DEVOBJ{};
    device_.pPublicDM = &dm_;
    surface_ = SURFOBJ{};
    surface_.dhpdev = reinterpret_cast<DHPDEV>(&device_);
    return GetPaperSizeDM2Index(&surface_, code);
  }

  DEVMODEW dm_{};
  DEVOBJ device_{};
  SURFOBJ surface_{};
};

constexpr SHORT kUnknownCode = 400;

TEST_F(PaperRules, KnownCodesTakeTheFirstEntryWithThatCode) {
  struct Case {
    SHORT code;
    int index;
  } cases[] = {{9, 0}, {8, 1}, {1, 5}, {256, 12}, {61, 17}, {365, 25}, {376, 27}, {393, 44}};
  for (const Case& c : cases) EXPECT_EQ(IndexOf(c.code, 0, 0), c.index) << c.code;
}

TEST_F(PaperRules, SizeRulesInTheirOrder) {
  struct Case {
    SHORT width;
    SHORT length;
    int index;
    SHORT paperSizeAfter;
  } cases[] = {
      {1397, 2159, 6, kUnknownCode},
      {2032, 2667, 7, kUnknownCode},
      {2159, 3302, 8, kUnknownCode},
      {2159, 2794, 5, 1},
      {2099, 3299, 11, kUnknownCode},
      // Only the USB build knows 2099 x 1480 as A5 landscape.
      {2099, 1480, ForBuild(17, V_USE), kUnknownCode},
      {2100, 1480, 17, kUnknownCode},
      {1949, 2699, 12, 256},
      {1950, 2700, 12, 256},
      {1350, 1950, 15, 257},
      {850, 1700, 16, 258},
      {1280, 1820, 14, 88},
      {1760, 2501, 24, kUnknownCode},
      {1759, 2500, 24, kUnknownCode},
      {500, 2413, 20, kUnknownCode},
      {1099, 2199, 21, kUnknownCode},
      {1, 2289, 22, kUnknownCode},
      {-5, 1619, 23, kUnknownCode},
      {1759, 2499, 24, kUnknownCode},
      {2794, 4318, 9, kUnknownCode},
      {3279, 4529, 26, kUnknownCode},
      {3280, 4530, 26, kUnknownCode},
      {3111, 4572, 25, kUnknownCode},
      {3112, 4572, 25, kUnknownCode},
      // "Any width" means any but 0: these fall through to later rules.
      {0, 2413, V_USE, kUnknownCode},
      {0, 2289, V_USE, kUnknownCode},
      {0, 1619, V_USE, kUnknownCode},
      // Only the exact pairs match.
      {1760, 2500, V_USE, kUnknownCode},
      {3279, 4530, V_USE, kUnknownCode},
      {2160, 2794, V_USE, kUnknownCode},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IndexOf(kUnknownCode, c.width, c.length), c.index) << c.width << " x " << c.length;
    EXPECT_EQ(dm_.dmPaperSize, c.paperSizeAfter) << c.width << " x " << c.length;
  }
}

TEST_F(PaperRules, UserFormEntriesAreTriedAfterTheFixedRules) {
  // An unfilled entry holds A4's size, so an A4-sized page with an unknown
  // code lands on the first user-form entry.
  EXPECT_EQ(IndexOf(kUnknownCode, 2100, 2970), USERFORM_FIRST);
  PaperTable[USERFORM_FIRST] = {USERFORM_FIRST, 376, 1000, 1000};
  PaperTable[30] = {30, 379, 1500, 2000};
  PaperTable[31] = {31, 380, 1500, 2000};
  EXPECT_EQ(IndexOf(kUnknownCode, 1500, 2000), 30);
  EXPECT_EQ(IndexOf(kUnknownCode, 2100, 2970), 28);
  // Without its own rule the network build finds 2099 x 1480 among them.
  PaperTable[33] = {33, 382, 2099, 1480};
  EXPECT_EQ(IndexOf(kUnknownCode, 2099, 1480), ForBuild(17, 33));
  // A fixed rule wins over a user form of the same size.
  PaperTable[32] = {32, 381, 850, 1700};
  EXPECT_EQ(IndexOf(kUnknownCode, 850, 1700), 16);
}

TEST_F(PaperRules, NoMatchGivesTheCustomSizeWithADebugLine) {
  DebugCapture capture;
  EXPECT_EQ(IndexOf(kUnknownCode, 1234, 2345), V_USE);
  const std::vector<std::string> lines = capture.Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "OEMUNI:  no match ... V_USE \r\n");
  EXPECT_EQ(lines.size(), ForBuild(1u, 1u + MAX_PAPERSIZE)) << "the network build traces every code compared";
  EXPECT_EQ(GetPaperSizeDM2Index(nullptr, kUnknownCode), V_USE);
}

// The network build traces each table code that it compares, up to the match.
TEST_F(PaperRules, CodesComparedAreTracedInTheNetworkBuild) {
  DebugCapture capture;
  EXPECT_EQ(IndexOf(8, 0, 0), 1);
  EXPECT_EQ(capture.Lines(), ForBuild(std::vector<std::string>{},
                                      std::vector<std::string>{"OEMUNI:  GetPaperSizeDM2Index:9\r\n",
                                                               "OEMUNI:  GetPaperSizeDM2Index:8\r\n"}));
}

TEST(PaperTableEntries, OversizeAndFixedEntries) {
  for (int i = 0; i < MAX_PAPERSIZE; ++i) {
    EXPECT_EQ(IsOversizePaper(i), i == 1 || i == 3 || i == 9 || i == 25 || i == 26) << i;
    EXPECT_EQ(PaperTable[i].index, i);
  }
  EXPECT_EQ(PaperTable[V_USE].dmPaper, 256);
  EXPECT_EQ(PaperTable[V_A5H].width, 2100);
  EXPECT_EQ(PaperTable[V_A5H].length, 1480);
  EXPECT_EQ(PaperTable[44].dmPaper, 393);
}

}  // namespace
