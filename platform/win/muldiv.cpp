/*
 * Scales an int by a fraction on unsigned magnitudes, so that rounding is the same on both sides
 * of zero, and puts the sign back last.
 */
#include "platform/win/muldiv.h"

#include <cstdint>
#include <limits>

int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  int64_t product = int64_t{number} * numerator;
  bool negative = (product < 0) != (denominator < 0);
  uint64_t magnitude = product < 0 ? 0 - static_cast<uint64_t>(product) : static_cast<uint64_t>(product);
  uint64_t divisor = denominator < 0 ? 0 - static_cast<uint64_t>(int64_t{denominator}) : static_cast<uint64_t>(denominator);
  // Adding half the divisor rounds: 7 × 1 / 2 gives (7 + 1) / 2 = 4, and -7 gives -4.
  uint64_t quotient = (magnitude + divisor / 2) / divisor;
  // A negative result may reach one further than a positive one.
  uint64_t limit = uint64_t{std::numeric_limits<int>::max()} + (negative ? 1 : 0);
  if (quotient > limit) return -1;
  return static_cast<int>(negative ? -static_cast<int64_t>(quotient) : static_cast<int64_t>(quotient));
}
