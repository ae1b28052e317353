// Pages written by the job stream writer, read back the way the printer
// would: the stream's records checked, each page's raster decoded and
// compared pixel by pixel with what was encoded.
#include "drv2k/flow/job_state.h"
#include "drv2k/flow/test_reset.h"
#include "drv2k/jobstream/jobstream_writer.h"
#include "tests/drv2k/support/jobstream_fakes.h"
#include "tools/decode-jobstream/job_pages.h"
#include "tools/decode-jobstream/jobstream_parse.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Noise compresses badly, so a page of it needs several data records.
bool Noise(LONG x, LONG y) {
  const uint32_t h = (static_cast<uint32_t>(x) * 73856093u) ^ (static_cast<uint32_t>(y) * 19349663u);
  return (h * 2654435761u >> 20) % 3 == 0;
}

class WrittenPages : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetRenderStateForTests();
    g_JobState.Totalpages = 2;
    dev_.devmode.dmDuplex = 2;
  }

  std::vector<DecodedJbig> DecodeStream() {
    const std::vector<uint8_t> stream = dev_.Stream();
    const ParsedJobStream parsed = ParseJobStream(stream);
    EXPECT_FALSE(parsed.error) << parsed.error->offset << ": " << parsed.error->message;
    return DecodePages(parsed.records);
  }

  FakeSpoolDevice dev_;
};

TEST_F(WrittenPages, EveryPixelOfEachPageComesBackFromTheStream) {
  const TestPage pages[] = {TestPage::Drawn(1000, 700, Noise), TestPage::Drawn(70, 33, Noise)};
  for (const TestPage& page : pages) {
    std::vector<BYTE> jbig = EncodeToBytes(page);
    SURFOBJ surface = dev_.SurfaceHolding(jbig);
    Send_JBIG_File(&surface, 0, 0, static_cast<WORD>(page.RowBytes() * 8), static_cast<WORD>(page.height));
  }
  ASSERT_GT(EncodeToBytes(pages[0]).size(), 2 * 32768u) << "the first page must span several data records";

  const std::vector<DecodedJbig> decoded = DecodeStream();
  ASSERT_EQ(decoded.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    ASSERT_TRUE(decoded[i].ok) << decoded[i].error;
    EXPECT_EQ(PixelsDiffering(pages[i], decoded[i].image), 0u) << "page " << i + 1;
  }
}

// The last page's width, as the writers give it, is a whole number of 32-dot words.
TEST_F(WrittenPages, BlankPageDecodesAllWhite) {
  const TestPage white = TestPage::Drawn(128, 50, [](LONG, LONG) { return false; });
  WriteBlankPage(&dev_.devobj, OEMDEV{}, 128, 50, EncodeToBytes(white));

  const std::vector<DecodedJbig> decoded = DecodeStream();
  ASSERT_EQ(decoded.size(), 1u);
  ASSERT_TRUE(decoded[0].ok) << decoded[0].error;
  EXPECT_EQ(decoded[0].image.width, 128u);
  EXPECT_EQ(decoded[0].image.height, 50u);
  EXPECT_EQ(decoded[0].image.bits, std::vector<uint8_t>(16 * 50, 0));
}

}  // namespace
