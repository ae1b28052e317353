// The printable page of each paper at the job's resolution.
#include <gtest/gtest.h>

#include "drv2k/page/printable_area.h"

namespace {

// Sets both axes alike. The width follows dmPrintQuality and the height dmYResolution, so a test
// of unequal axes changes one of them afterwards.
DEVMODEW At(SHORT dpi) {
  DEVMODEW dm{};
  dm.dmPrintQuality = dm.dmYResolution = dpi;
  return dm;
}

// The 600-dpi sizes of the papers with a printable page of their own.
TEST(PrintableArea, At600DpiHalvesTheTable) {
  // Listed by paper index, 0 to 26. Each value is half of that at 1200 dpi: paper 0 is 4760 wide
  // here and 9520 there.
  const SIZEL expected[] = {
      {4760, 6814}, {6776, 9680}, {3296, 4760}, {5832, 8360}, {4096, 5870}, {4896, 6400}, {3060, 4860},
      {4560, 6060}, {5005, 7658}, {6360, 9960}, {4208, 6158}, {4818, 7653}, {4407, 6176}, {2272, 3296},
      {2816, 4096}, {2989, 4407}, {2008, 4016}, {4761, 3297}, {4288, 3008}, {2084, 4260}, {2234, 5460},
      {2358, 4956}, {3586, 5168}, {2452, 3586}, {3916, 5665}, {7110, 10560}, {7508, 10460},
  };
  for (int index = 0; index < 27; ++index) {
    const std::optional<SIZEL> size = PrintableAreaAt(index, At(600));
    ASSERT_TRUE(size.has_value()) << index;
    EXPECT_EQ(size->cx, expected[index].cx) << index;
    EXPECT_EQ(size->cy, expected[index].cy) << index;
  }
}

TEST(PrintableArea, OtherResolutionsAndPapersWithoutASize) {
  EXPECT_EQ(PrintableAreaAt(0, At(1200))->cx, 9520);
  EXPECT_EQ(PrintableAreaAt(0, At(1200))->cy, 13628);
  // A quarter of the 1200-dpi size, so half of the 2008 x 4016 listed for 600 dpi.
  EXPECT_EQ(PrintableAreaAt(16, At(300))->cx, 1004);
  EXPECT_EQ(PrintableAreaAt(16, At(300))->cy, 2008);
  DEVMODEW mixed = At(600);
  mixed.dmYResolution = 1200;
  EXPECT_EQ(PrintableAreaAt(0, mixed)->cx, 4760);
  EXPECT_EQ(PrintableAreaAt(0, mixed)->cy, 13628);
  // Indexes on both sides of the valid range give no size, just like papers without an entry.
  for (int index : {27, 44, 45, -1, 46}) EXPECT_FALSE(PrintableAreaAt(index, At(600)).has_value()) << index;
  for (SHORT dpi : {0, -4, 2400}) EXPECT_FALSE(PrintableAreaAt(0, At(dpi)).has_value()) << dpi;
}

}  // namespace
