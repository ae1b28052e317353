#include "drv2k/jbig_encode.h"
#include "tools/decode-jobstream/jbig_decode.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A page that differs under every flip and turn: a solid block at the top
// left, a diagonal, and a sparse irregular pattern; the row padding stays white.
bool Drawn(LONG x, LONG y) {
  return (x < 20 && y < 50) || x == y / 3 || (x * 7 + y * y * 3) % 11 == 0;
}

TEST(JbigRoundTrip, DecoderGivesBackEveryPixelOfThePaddedPage) {
  struct Size {
    LONG width, height;
  };
  for (const Size size : {Size{100, 300}, Size{64, 1}, Size{1000, 1500}}) {
    const LONG paddedWidth = (size.width + 31) / 32 * 32;
    const size_t rowBytes = static_cast<size_t>(paddedWidth / 8);
    std::vector<BYTE> page(rowBytes * static_cast<size_t>(size.height), 0);
    for (LONG y = 0; y < size.height; ++y)
      for (LONG x = 0; x < size.width; ++x)
        if (Drawn(x, y)) page[static_cast<size_t>(y) * rowBytes + static_cast<size_t>(x / 8)] |= 0x80 >> (x % 8);

    std::vector<BYTE> jbig;
    ASSERT_TRUE(EncodeJbig(page.data(), size.width, size.height,
                           [&](const BYTE* b, size_t n) { jbig.insert(jbig.end(), b, b + n); }));
    const DecodedJbig decoded = DecodeJbig(jbig);
    ASSERT_TRUE(decoded.ok) << decoded.error;
    ASSERT_EQ(decoded.image.width, static_cast<unsigned long>(paddedWidth));
    ASSERT_EQ(decoded.image.height, static_cast<unsigned long>(size.height));
    size_t wrong = 0;
    for (LONG y = 0; y < size.height; ++y)
      for (LONG x = 0; x < paddedWidth; ++x)
        wrong += decoded.image.Black(static_cast<unsigned long>(x), static_cast<unsigned long>(y)) !=
                 (x < size.width && Drawn(x, y));
    EXPECT_EQ(wrong, 0u) << size.width << " x " << size.height;
  }
}

TEST(JbigRoundTrip, DamagedDataIsRefused) {
  const std::vector<BYTE> page(4 * 40, 0xA5);
  std::vector<BYTE> jbig;
  EncodeJbig(page.data(), 32, 40, [&](const BYTE* b, size_t n) { jbig.insert(jbig.end(), b, b + n); });

  EXPECT_FALSE(DecodeJbig(std::vector<BYTE>(jbig.begin(), jbig.end() - 3)).ok);
  std::vector<BYTE> twoPlanes = jbig;
  twoPlanes[2] = 2;
  EXPECT_FALSE(DecodeJbig(twoPlanes).ok);
  std::vector<BYTE> trailing = jbig;
  trailing.push_back(0);
  const DecodedJbig withTrailing = DecodeJbig(trailing);
  EXPECT_FALSE(withTrailing.ok);
  EXPECT_EQ(withTrailing.error, "JBIG image is followed by 1 more bytes");
  EXPECT_FALSE(DecodeJbig({}).ok);
}

}  // namespace
