#include "tests/drv2k/support/jobstream_fakes.h"
#include "tools/decode-jobstream/jbig_decode.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A page that differs under every flip and turn: a solid block at the top
// left, a diagonal, and a sparse irregular pattern; the page's row padding stays white.
bool Drawn(LONG x, LONG y) {
  return (x < 20 && y < 50) || x == y / 3 || (x * 7 + y * y * 3) % 11 == 0;
}

TEST(JbigRoundTrip, DecoderGivesBackEveryPixelOfThePaddedPage) {
  const TestPage pages[] = {TestPage::Drawn(100, 300, Drawn), TestPage::Drawn(64, 1, Drawn),
                            TestPage::Drawn(1000, 1500, Drawn)};
  for (const TestPage& page : pages) {
    const DecodedJbig decoded = DecodeJbig(EncodeToBytes(page));
    ASSERT_TRUE(decoded.ok) << decoded.error;
    EXPECT_EQ(PixelsDiffering(page, decoded.image), 0u) << page.width << " x " << page.height;
  }
}

TEST(JbigRoundTrip, DamagedDataIsRefused) {
  const std::vector<BYTE> jbig = EncodeToBytes(TestPage::Drawn(32, 40, Drawn));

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
