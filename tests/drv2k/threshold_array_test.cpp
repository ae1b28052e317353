// The base threshold array: the reference values the printer's screen is tuned
// with, and the shape that makes it a clustered-dot screen without a short beat.
#include "drv2k/band/threshold_array.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

// Checks a 128 by 128 threshold table from four sides: exact values at its start, the bounds of
// its values, the shape of each 8 by 8 cell, and the absence of a shorter exact repeat. The tests
// share no changing state. Apart from the bounds check they read single entries through one
// wrapping accessor, so a comparison may run past an edge as if copies of the table lay side by
// side.
constexpr int kSize = 128;
constexpr int kCell = 8;

// The table is stored row by row and both indices wrap at 128, so At(0, 130) reads column 2. The
// period checks rely on this when they shift an index by up to 127.
int At(int row, int column) { return g_BaseThresholdArray[(row % kSize) * kSize + column % kSize]; }

std::vector<int> RowStart(int row, int count) {
  std::vector<int> values;
  for (int c = 0; c < count; ++c) values.push_back(At(row, c));
  return values;
}

TEST(BaseThresholdArray, ReproducesTheReferenceCell) {
  const std::array<std::vector<int>, kCell> referenceCell = {{
      {67, 51, 59, 114, 190, 206, 198, 143},
      {35, 3, 19, 98, 222, 254, 238, 159},
      {43, 11, 27, 106, 214, 246, 230, 151},
      {91, 75, 83, 122, 166, 182, 174, 135},
      {185, 200, 192, 137, 69, 54, 62, 117},
      {216, 248, 232, 153, 38, 6, 22, 101},
      {208, 240, 224, 145, 46, 14, 30, 109},
      {161, 177, 169, 129, 93, 77, 85, 125},
  }};
  for (int r = 0; r < kCell; ++r) EXPECT_EQ(RowStart(r, kCell), referenceCell[r]) << "row " << r;
}

TEST(BaseThresholdArray, ReproducesTheStartOfTheFirstTwoRows) {
  EXPECT_EQ(RowStart(0, 16),
            (std::vector<int>{67, 51, 59, 114, 190, 206, 198, 143, 64, 48, 56, 111, 187, 203, 195, 140}));
  EXPECT_EQ(RowStart(1, 16),
            (std::vector<int>{35, 3, 19, 98, 222, 254, 238, 159, 32, 1, 16, 95, 219, 250, 235, 155}));
}

TEST(BaseThresholdArray, EveryValueLiesBetween1And254) {
  const auto [low, high] = std::minmax_element(g_BaseThresholdArray, g_BaseThresholdArray + kSize * kSize);
  EXPECT_GE(*low, 1);
  EXPECT_LE(*high, 254);
}

// In every cell the two dots start at (1, 1) and (5, 5) and the two holes
// close last at (1, 5) and (5, 1): those four are the cell's extremes.
TEST(BaseThresholdArray, EveryCellRisesFromTwoMinimaToTwoMaxima) {
  for (int top = 0; top < kSize; top += kCell) {
    for (int left = 0; left < kSize; left += kCell) {
      // Taking the weaker of each pair makes both minima lie below, and both maxima above, the
      // rest of the cell. In the reference cell that gives max(3, 6) = 6 and min(254, 248) = 248,
      // with the other values between 11 and 246.
      const int lowest = std::max(At(top + 1, left + 1), At(top + 5, left + 5));
      const int highest = std::min(At(top + 1, left + 5), At(top + 5, left + 1));
      for (int r = 0; r < kCell; ++r) {
        for (int c = 0; c < kCell; ++c) {
          const bool extreme = (r == c && (r == 1 || r == 5)) || (r + c == 6 && (r == 1 || r == 5));
          if (extreme) continue;
          EXPECT_LT(lowest, At(top + r, left + c)) << "cell at " << top << "," << left;
          EXPECT_GT(highest, At(top + r, left + c)) << "cell at " << top << "," << left;
        }
      }
    }
  }
}

bool RepeatsAcross(int period) {
  for (int r = 0; r < kSize; ++r)
    for (int c = 0; c < kSize; ++c)
      if (At(r, c) != At(r, c + period)) return false;
  return true;
}

bool RepeatsDown(int period) {
  for (int r = 0; r < kSize; ++r)
    for (int c = 0; c < kSize; ++c)
      if (At(r, c) != At(r + period, c)) return false;
  return true;
}

TEST(BaseThresholdArray, NoPeriodShorterThan128RepeatsExactly) {
  // The loop ends at 127 because At wraps at 128, where a shift would match every entry.
  for (int period = 1; period < kSize; ++period) {
    EXPECT_FALSE(RepeatsAcross(period)) << "across, period " << period;
    EXPECT_FALSE(RepeatsDown(period)) << "down, period " << period;
  }
}

}  // namespace
