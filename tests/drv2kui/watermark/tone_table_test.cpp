// The tone curve that lightens the watermark colour: the worked values of
// one colour channel at every brightness step, the channels of a colour
// taken one by one, and the count of table bytes mapped.
#include <gtest/gtest.h>

#include <array>

#include "drv2kui/watermark/tone_table.h"

namespace {

struct Worked {
  SHORT intensity;
  BYTE gray;   // what 0x80 becomes
  BYTE black;  // what 0x00 becomes
};

// Brightness 100 leaves the colour as it is; below it the colour is lighter
// the lower the brightness.
constexpr Worked kWorked[] = {
    {100, 0x80, 0x00}, {99, 0x83, 0x00}, {90, 0x9E, 0x01}, {75, 0xBD, 0x36},
    {50, 0xD6, 0x99},  {25, 0xE2, 0xBB}, {0, 0xE8, 0xCC},
};

std::array<BYTE, 256> Identity() {
  std::array<BYTE, 256> table{};
  for (int i = 0; i < 256; ++i) table[i] = static_cast<BYTE>(i);
  return table;
}

TEST(ToneTable, WorkedValuesOfOneChannel) {
  for (const Worked& w : kWorked) {
    EXPECT_EQ(WaterMarkToneColor(RGB(0x80, 0x80, 0x80), w.intensity), RGB(w.gray, w.gray, w.gray)) << w.intensity;
    EXPECT_EQ(WaterMarkToneColor(RGB(0, 0, 0), w.intensity), RGB(w.black, w.black, w.black)) << w.intensity;
    if (w.intensity == 100) continue;
    std::array<BYTE, 256> table = Identity();
    MakeToneTable(table.data(), 256, 0, static_cast<SHORT>(100 - w.intensity));
    EXPECT_EQ(table[0x80], w.gray) << w.intensity;
    EXPECT_EQ(table[0x00], w.black) << w.intensity;
  }
}

TEST(ToneTable, EachChannelGoesThroughTheCurveOnItsOwn) {
  // 0x00BBGGRR: red 0x80 alone at brightness 50, blue 0x80 alone at 75.
  EXPECT_EQ(WaterMarkToneColor(0x00000080, 50), 0x009999D6u);
  EXPECT_EQ(WaterMarkToneColor(0x00800000, 75), 0x00BD3636u);
  // White stays white at every brightness; the top is never lightened past it.
  EXPECT_EQ(WaterMarkToneColor(0x00FFFFFF, 0), 0x00FFFFFFu);
}

TEST(ToneTable, ALevelHalfwayBetweenTwoTargetsKeepsTheOneFoundFirst) {
  // Worked by hand from the running sums a[i] = (i + 1)(100 y0 + half) +
  // step i (i + 1) / 2 (hundredths, then cut to whole counts).
  // Slope 22: y0 = -25, step 219, half 109; a[29] = 235, a[30] = 277, both
  // 21 from c[0] = 256: the search upward keeps 30.
  // Slope 3: a[173] = 42361, a[174] = 42631, both 135 from c[165] = 42496:
  // the search downward keeps 173.
  std::array<BYTE, 256> table = Identity();
  MakeToneTable(table.data(), 256, 0, 22);
  EXPECT_EQ(table[0], 30);
  table = Identity();
  MakeToneTable(table.data(), 256, 0, 3);
  EXPECT_EQ(table[165], 173);
}

TEST(ToneTable, MapsOnlyTheCountedBytesWhateverTheirValues) {
  std::array<BYTE, 6> table = {0x80, 0x00, 0x80, 0x00, 0x80, 0x00};
  MakeToneTable(table.data(), 4, 0, 50);
  const std::array<BYTE, 6> expected = {0xD6, 0x99, 0xD6, 0x99, 0x80, 0x00};
  EXPECT_EQ(table, expected);
}

}  // namespace
