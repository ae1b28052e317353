// Pages written by the job stream writer, read back the way the printer
// would: the stream's records checked, each page's raster decoded and
// compared pixel by pixel with what was encoded.
#include "common/oemdev.h"
#include "drv2k/jbig_encode.h"
#include "drv2k/job_state.h"
#include "drv2k/jobstream_writer.h"
#include "tools/decode-jobstream/job_pages.h"
#include "tools/decode-jobstream/jobstream_parse.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

std::vector<uint8_t> g_stream;

DWORD AppendToStream(PDEVOBJ, PVOID buffer, DWORD size) {
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  g_stream.insert(g_stream.end(), bytes, bytes + size);
  return size;
}

struct Page {
  LONG width, height;
  std::vector<BYTE> bits;  // rows padded to 32 bits, 1 = black

  size_t RowBytes() const { return static_cast<size_t>((width + 31) / 32 * 4); }
  bool Black(size_t x, size_t y) const { return (bits[y * RowBytes() + x / 8] >> (7 - x % 8)) & 1; }
};

// Noise compresses badly, so the page needs several data records.
Page NoisyPage(LONG width, LONG height) {
  Page page{width, height, {}};
  page.bits.assign(page.RowBytes() * static_cast<size_t>(height), 0);
  uint32_t state = 12345;
  for (LONG y = 0; y < height; ++y)
    for (LONG x = 0; x < width; ++x) {
      state = state * 1103515245 + 12345;
      if ((state >> 16) % 3 == 0) page.bits[static_cast<size_t>(y) * page.RowBytes() + x / 8] |= 0x80 >> (x % 8);
    }
  return page;
}

std::vector<BYTE> Encode(const Page& page) {
  std::vector<BYTE> jbig;
  EXPECT_TRUE(EncodeJbig(page.bits.data(), page.width, page.height,
                         [&](const BYTE* b, size_t n) { jbig.insert(jbig.end(), b, b + n); }));
  return jbig;
}

class WrittenPages : public ::testing::Test {
 protected:
  void SetUp() override {
    g_stream.clear();
    ResetJobStateForTests();
    g_JobState.Totalpages = 2;
    procs_.DrvWriteSpoolBuf = AppendToStream;
    devmode_.dmDuplex = 2;
    devobj_.pDrvProcs = &procs_;
    devobj_.pPublicDM = &devmode_;
    devobj_.pOEMDM = &oemdev_;
  }

  DRVPROCS procs_{};
  DEVMODEW devmode_{};
  OEMDEV oemdev_;
  DEVOBJ devobj_{};
};

TEST_F(WrittenPages, EveryPixelOfEachPageComesBackFromTheStream) {
  const Page pages[] = {NoisyPage(1000, 700), NoisyPage(70, 33)};
  for (const Page& page : pages) {
    std::vector<BYTE> jbig = Encode(page);
    SURFOBJ surface{};
    surface.dhpdev = reinterpret_cast<DHPDEV>(&devobj_);
    surface.pvBits = jbig.data();
    surface.cjBits = static_cast<ULONG>(jbig.size());
    Send_JBIG_File(&surface, 0, 0, static_cast<WORD>(page.RowBytes() * 8), static_cast<WORD>(page.height));
  }
  ASSERT_GT(Encode(pages[0]).size(), 2 * 32768u) << "the first page must span several data records";

  const ParsedJobStream parsed = ParseJobStream(g_stream);
  ASSERT_FALSE(parsed.error) << parsed.error->offset << ": " << parsed.error->message;
  const std::vector<DecodedJbig> decoded = DecodePages(parsed.records);
  ASSERT_EQ(decoded.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    ASSERT_TRUE(decoded[i].ok) << decoded[i].error;
    const BilevelImage& image = decoded[i].image;
    ASSERT_EQ(image.width, pages[i].RowBytes() * 8);
    ASSERT_EQ(image.height, static_cast<unsigned long>(pages[i].height));
    size_t wrong = 0;
    for (unsigned long y = 0; y < image.height; ++y)
      for (unsigned long x = 0; x < image.width; ++x) wrong += image.Black(x, y) != pages[i].Black(x, y);
    EXPECT_EQ(wrong, 0u) << "page " << i + 1;
  }
}

TEST_F(WrittenPages, BlankPageDecodesAllWhiteAtThePaddedWidth) {
  const std::vector<BYTE> white((100 + 31) / 32 * 4 * 50, 0);
  std::vector<BYTE> jbig;
  EncodeJbig(white.data(), 100, 50, [&](const BYTE* b, size_t n) { jbig.insert(jbig.end(), b, b + n); });
  WriteBlankPage(&devobj_, 100, 50, jbig);

  const ParsedJobStream parsed = ParseJobStream(g_stream);
  ASSERT_FALSE(parsed.error) << parsed.error->message;
  const std::vector<DecodedJbig> decoded = DecodePages(parsed.records);
  ASSERT_EQ(decoded.size(), 1u);
  ASSERT_TRUE(decoded[0].ok) << decoded[0].error;
  EXPECT_EQ(decoded[0].image.width, 128u);
  EXPECT_EQ(decoded[0].image.height, 50u);
  EXPECT_EQ(decoded[0].image.bits, std::vector<uint8_t>(16 * 50, 0));
}

}  // namespace
