#include "drv2kui/watermark/tone_table.h"

#include <array>
#include <cstdint>

namespace {

constexpr int kLevels = 256;
constexpr int kMiddle = 128;
constexpr int64_t kFlatHeight = 256;

// The running sum of the flat source histogram up to level i.
int64_t SourceSum(int i) { return kFlatHeight * (i + 1); }

// The running sum of the target histogram: two linear segments meeting at
// the middle level, each entry taken at the middle of its step. Worked in
// hundredths and cut back to whole counts at the end. The sums are 64-bit
// so that a shift or slope far out of the dialog's range cannot overflow;
// inside it they equal 32-bit sums.
std::array<int64_t, kLevels> TargetSums(SHORT shift, SHORT slope) {
  int64_t y0 = kFlatHeight, y1 = kFlatHeight, y2 = kFlatHeight;
  const int64_t d = (kLevels / 2) * 1000 * (int64_t{shift} * 5) / 100000;
  y0 += d;
  y2 += d;
  y1 -= d;
  const int64_t e = kLevels * 1000 * (int64_t{slope} * 5) / 100000;
  y2 += e;
  y0 -= e;

  std::array<int64_t, kLevels> a{};
  int64_t s = 0;
  int64_t step = (y1 - y0) * 100 / kMiddle;
  int64_t half = step / 2;
  for (int i = 0; i < kMiddle; ++i) s = a[i] = s + y0 * 100 + i * step + half;
  step = (y2 - y1) * 100 / (kLevels - kMiddle);
  half = step / 2;
  for (int i = kMiddle; i < kLevels; ++i) s = a[i] = s + y1 * 100 + (i - kMiddle) * step + half;
  for (int64_t& v : a) v /= 100;
  return a;
}

// Each level goes to the target level whose running sum is nearest to its
// own: the lower half searched upward, the upper half downward, a level
// with no match keeping the one before it.
std::array<BYTE, kLevels> Curve(const std::array<int64_t, kLevels>& a) {
  std::array<BYTE, kLevels> curve{};
  int last = 0;
  for (int i = 0; i < kMiddle; ++i) {
    const int64_t c = SourceSum(i);
    for (int j = 0; j < kLevels; ++j) {
      if (a[j] <= c) continue;
      last = (j > 0 && a[j] - c > c - a[j - 1]) ? j - 1 : j;
      break;
    }
    curve[i] = static_cast<BYTE>(last);
  }
  for (int i = kMiddle; i < kLevels; ++i) {
    const int64_t c = SourceSum(i);
    for (int j = kLevels - 1; j >= 0; --j) {
      if (a[j] >= c) continue;
      last = (j < kLevels - 1 && c - a[j] > a[j + 1] - c) ? j + 1 : j;
      break;
    }
    curve[i] = static_cast<BYTE>(last);
  }
  return curve;
}

}  // namespace

void MakeToneTable(BYTE* table, WORD count, SHORT shift, SHORT slope) {
  if (table == nullptr) return;
  const std::array<BYTE, kLevels> curve = Curve(TargetSums(shift, slope));
  for (int k = 0; k < count; ++k) table[k] = curve[table[k]];
}

COLORREF WaterMarkToneColor(COLORREF color, SHORT intensity) {
  if (intensity >= 100) return color;
  std::array<BYTE, kLevels> table{};
  for (int i = 0; i < kLevels; ++i) table[i] = static_cast<BYTE>(i);
  MakeToneTable(table.data(), kLevels, 0, static_cast<SHORT>(100 - intensity));
  return RGB(table[GetRValue(color)], table[GetGValue(color)], table[GetBValue(color)]);
}
