// MulDiv: a 64-bit product, rounded to nearest with halves away from zero,
// and -1 for what cannot be answered.
#include <gtest/gtest.h>

#include <climits>

#include "platform/win/muldiv.h"

namespace {

TEST(MulDiv, RoundsToNearestWithHalvesAwayFromZeroAndFailsAsMinusOne) {
  struct Case {
    int number, numerator, denominator, expected;
  };
  const Case cases[] = {
      {72, 96, 72, 96},  // 72 points at 96 dots per inch
      {5, 96, 72, 7},    // 6.67
      {8, 96, 72, 11},   // 10.67
      {3, 1, 2, 2},      // 1.5
      {-3, 1, 2, -2},    // -1.5
      {5, 1, 4, 1},      // 1.25
      {3, -1, 2, -2},
      {-3, -1, -2, -2},
      {0, 5, 3, 0},
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX},  // the product needs 62 bits
      {INT_MIN, 1, 2, -1073741824},
      {INT_MIN, 1, 1, INT_MIN},
      {7, 3, 0, -1},                // no denominator
      {INT_MAX, 2, 1, -1},          // too large
      {INT_MIN, -1, 1, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
        << c.number << " * " << c.numerator << " / " << c.denominator;
  }
}

}  // namespace
