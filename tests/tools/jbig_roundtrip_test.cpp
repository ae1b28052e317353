#include "tests/drv2k/support/jobstream_fakes.h"
#include "tools/decode-jobstream/jbig_decode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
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

// A header that asks for more than any printed page is refused before the
// library allocates the image, which it would otherwise try and end the
// process when that fails.
TEST(JbigRoundTrip, HeadersBeyondAnyPageAreRefusedBeforeDecoding) {
  const std::vector<BYTE> jbig = EncodeToBytes(TestPage::Drawn(32, 40, Drawn));
  struct Case {
    size_t offset;
    std::vector<BYTE> bytes;
    const char* error;
  };
  const Case cases[] = {
      {4, {0x7F, 0xFF, 0xFF, 0xF0}, "JBIG image of 2147483632 x 40 is larger than 32768 x 32768"},
      {8, {0x1C, 0x02, 0xFF, 0x02}, "JBIG image of 32 x 469958402 is larger than 32768 x 32768"},
      {4, {0x00, 0x00, 0x80, 0x01}, "JBIG image of 32769 x 40 is larger than 32768 x 32768"},
      {1, {3}, "JBIG image is not a single resolution layer"},
      {0, {1}, "JBIG image is not a single resolution layer"},
      {2, {255}, "JBIG image has more than one plane"},
  };
  for (const Case& c : cases) {
    std::vector<BYTE> damaged = jbig;
    std::copy(c.bytes.begin(), c.bytes.end(), damaged.begin() + static_cast<std::ptrdiff_t>(c.offset));
    const DecodedJbig decoded = DecodeJbig(damaged);
    EXPECT_FALSE(decoded.ok);
    EXPECT_EQ(decoded.error, c.error);
  }
  // The largest side still allowed goes to the decoder, which finds the
  // stripes too short for it.
  std::vector<BYTE> largest = jbig;
  std::copy_n(std::vector<BYTE>{0x00, 0x00, 0x80, 0x00}.begin(), 4, largest.begin() + 8);
  const DecodedJbig decoded = DecodeJbig(largest);
  EXPECT_FALSE(decoded.ok);
  EXPECT_EQ(decoded.error.find("larger"), std::string::npos) << decoded.error;
}

}  // namespace
