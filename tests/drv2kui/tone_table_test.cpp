// The tone curve that lightens the watermark colour: the worked values of
// one colour channel at every brightness step, the channels of a colour
// taken one by one, and the count of table bytes mapped.
#include <gtest/gtest.h>

#include <array>

#include "drv2kui/tone_table.h"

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
  // 0x00BBGGRR: red 0x80, green 0x00, blue 0x80 at brightness 50.
  EXPECT_EQ(WaterMarkToneColor(0x00800080, 50), 0x00D699D6u);
  EXPECT_EQ(WaterMarkToneColor(0x00008000, 75), 0x0036BD36u);
  // White stays white at every brightness; the top is never lightened past it.
  EXPECT_EQ(WaterMarkToneColor(0x00FFFFFF, 0), 0x00FFFFFFu);
}

TEST(ToneTable, MapsOnlyTheCountedBytesWhateverTheirValues) {
  std::array<BYTE, 6> table = {0x80, 0x00, 0x80, 0x00, 0x80, 0x00};
  MakeToneTable(table.data(), 4, 0, 50);
  const std::array<BYTE, 6> expected = {0xD6, 0x99, 0xD6, 0x99, 0x80, 0x00};
  EXPECT_EQ(table, expected);
}

}  // namespace
