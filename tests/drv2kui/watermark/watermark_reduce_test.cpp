// The reduction of a drawn 24-bit surface to the one-bit picture of a
// watermark file: where each drawn pixel lands in either pixel order, the
// phase of the threshold cells, and the weights of red, green and blue.
#include <gtest/gtest.h>

#include <vector>

#include "drv2kui/watermark/watermark_reduce.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// A surface as the drawing leaves it: bottom row first, blue-green-red
// pixels, rows padded to 4 bytes. Addressed by drawn (x, y), y = 0 on top.
struct Surface {
  LONG width, height;
  size_t stride;
  std::vector<BYTE> bytes;
  Surface(LONG w, LONG h, COLORREF fill = kWhite)
      : width(w), height(h), stride((static_cast<size_t>(w) * 3 + 3) / 4 * 4), bytes(stride * h) {
    for (LONG y = 0; y < h; ++y)
      for (LONG x = 0; x < w; ++x) Set(x, y, fill);
  }
  void Set(LONG x, LONG y, COLORREF color) {
    BYTE* p = bytes.data() + static_cast<size_t>(height - 1 - y) * stride + static_cast<size_t>(x) * 3;
    p[0] = GetBValue(color);
    p[1] = GetGValue(color);
    p[2] = GetRValue(color);
  }
  std::vector<BYTE> Reduce(WaterMarkOrder order) const {
    std::vector<BYTE> image(WaterMarkRowBytes(width) * static_cast<size_t>(height), 0);
    ReduceWaterMark(bytes, width, height, order, image);
    return image;
  }
};

bool StoredBit(const std::vector<BYTE>& image, LONG width, LONG storedRow, LONG bit) {
  const size_t row = (static_cast<size_t>(width) + 31) / 32 * 4;
  return (image[static_cast<size_t>(storedRow) * row + static_cast<size_t>(bit) / 8] >> (7 - bit % 8)) & 1;
}

int CountBits(const std::vector<BYTE>& image) {
  int n = 0;
  for (BYTE b : image) n += __builtin_popcount(b);
  return n;
}

TEST(WaterMarkReduce, BothOrdersReverseTheColumnsAndOnlyTurnedReversesTheRows) {
  // 40 x 6: rows of 8 bytes, the last 24 bits padding. Three black drawn
  // pixels, no two on a line of symmetry.
  constexpr LONG W = 40, H = 6;
  Surface surface(W, H);
  surface.Set(1, 0, 0);          // top row, near the left
  surface.Set(5, 2, 0);          // third row
  surface.Set(W - 1, H - 1, 0);  // bottom right corner
  struct Where {
    LONG storedRow, bit;
  };
  struct Case {
    WaterMarkOrder order;
    Where expected[3];
  };
  const Case cases[] = {
      // Turned: stored row r = drawn row r; bit c = drawn column W - 1 - c.
      {WaterMarkOrder::Turned, {{0, 38}, {2, 34}, {5, 0}}},
      // Mirrored: stored row r = drawn row H - 1 - r.
      {WaterMarkOrder::Mirrored, {{5, 38}, {3, 34}, {0, 0}}},
  };
  for (const Case& c : cases) {
    const std::vector<BYTE> image = surface.Reduce(c.order);
    ASSERT_EQ(image.size(), 48u);
    for (const Where& w : c.expected) EXPECT_TRUE(StoredBit(image, W, w.storedRow, w.bit)) << w.storedRow;
    EXPECT_EQ(CountBits(image), 3);
  }
}

TEST(WaterMarkReduce, ThresholdCellsStartAtTheBottomRightPixel) {
  // Thresholds by row from the bottom (m) and column from the right (c):
  // 56 168 104 40 / 120 200 248 184 / 152 216 232 136 / 8 72 88 24.
  // A pixel prints when its gray is at most its threshold.
  struct Case {
    BYTE gray;
    LONG m, c;  // counted from the bottom right
    bool black;
  };
  const Case cases[] = {
      {56, 0, 0, true},   {57, 0, 0, false},  {168, 0, 1, true}, {169, 0, 1, false},
      {248, 1, 2, true},  {249, 1, 2, false}, {8, 3, 0, true},   {9, 3, 0, false},
      {56, 0, 4, true},   {57, 0, 4, false},  {56, 4, 0, true},  {57, 4, 0, false},
      {255, 1, 2, false}, {0, 3, 0, true},
  };
  constexpr LONG W = 8, H = 8;
  for (const Case& k : cases) {
    Surface surface(W, H, RGB(k.gray, k.gray, k.gray));
    // Turned: the bottom drawn row is the last stored row.
    const std::vector<BYTE> image = surface.Reduce(WaterMarkOrder::Turned);
    EXPECT_EQ(StoredBit(image, W, H - 1 - k.m, k.c), k.black) << int(k.gray) << " at " << k.m << "," << k.c;
  }
}

TEST(WaterMarkReduce, TheDefaultLightGrayPrintsThreeInEveryCell) {
  // 0xD6 = 214 is at most 216, 232 and 248 only.
  constexpr LONG W = 32, H = 8;
  Surface surface(W, H, RGB(0xD6, 0xD6, 0xD6));
  const std::vector<BYTE> image = surface.Reduce(WaterMarkOrder::Mirrored);
  EXPECT_EQ(CountBits(image), 3 * (W / 4) * (H / 4));
  // Mirrored: the first stored row is the bottom row (m = 0), whose
  // thresholds 56 168 104 40 are all below 214.
  for (LONG bit = 0; bit < W; ++bit) EXPECT_FALSE(StoredBit(image, W, 0, bit));
  // m = 1: only c = 2 (248); m = 2: c = 1 (216) and c = 2 (232).
  EXPECT_TRUE(StoredBit(image, W, 1, 2));
  EXPECT_TRUE(StoredBit(image, W, 2, 1));
  EXPECT_TRUE(StoredBit(image, W, 2, 2));
}

TEST(WaterMarkReduce, GrayWeighsRedGreenAndBlueOutOf1024) {
  // gray = (306 r + 601 g + 117 b) >> 10, at the bottom right pixel
  // (threshold 56) or the one three to its left (threshold 40).
  struct Case {
    COLORREF color;
    LONG c;
    bool black;
  };
  const Case cases[] = {
      {RGB(190, 0, 0), 0, true},    // 58140 >> 10 = 56
      {RGB(191, 0, 0), 0, false},   // 58446 >> 10 = 57
      {RGB(0, 97, 0), 0, true},     // 58297 >> 10 = 56
      {RGB(0, 98, 0), 0, false},    // 58898 >> 10 = 57
      {RGB(0, 0, 255), 3, true},    // 29835 >> 10 = 29
      {RGB(0, 0, 0), 3, true},      // 0
      {RGB(137, 0, 0), 3, true},    // 41922 >> 10 = 40
      {RGB(138, 0, 0), 3, false},   // 42228 >> 10 = 41
      {RGB(100, 40, 30), 0, true},  // 30600 + 24040 + 3510 = 58150 >> 10 = 56
      {RGB(100, 40, 32), 0, false}, // 30600 + 24040 + 3744 = 58384 >> 10 = 57
  };
  constexpr LONG W = 4, H = 4;
  for (const Case& k : cases) {
    Surface surface(W, H);
    surface.Set(W - 1 - k.c, H - 1, k.color);
    const std::vector<BYTE> image = surface.Reduce(WaterMarkOrder::Turned);
    EXPECT_EQ(StoredBit(image, W, H - 1, k.c), k.black) << std::hex << k.color;
  }
}

TEST(WaterMarkReduce, APictureLargerThanTheImageIsNotTouched) {
  Surface surface(32, 4, 0);
  std::vector<BYTE> image(WaterMarkRowBytes(32) * 3, 0);
  ReduceWaterMark(surface.bytes, 32, 4, WaterMarkOrder::Turned, image);
  EXPECT_EQ(CountBits(image), 0);
}

}  // namespace
