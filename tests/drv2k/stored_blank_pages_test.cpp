// The network build's stored blank pages are what JBIG-KIT writes for an
// all-white page of each size at its default parameters.
#include "drv2k/flow/stored_blank_pages_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "drv2k/jobstream/jbig_kit.h"

namespace {

// Encodes a single plane of zero bits, which stand for white, with each row rounded up to whole
// bytes. The library hands over its output in pieces through the callback, and they are joined in
// order in the vector passed as the sink.
std::vector<unsigned char> EncodeWhitePage(unsigned long width, unsigned long height) {
  std::vector<unsigned char> bits((width + 7) / 8 * height, 0);
  unsigned char* planes[] = {bits.data()};
  std::vector<unsigned char> out;
  jbg_enc_state state;
  jbg_enc_init(
      &state, width, height, 1, planes,
      [](unsigned char* start, size_t length, void* sink) {
        auto& bytes = *static_cast<std::vector<unsigned char>*>(sink);
        bytes.insert(bytes.end(), start, start + length);
      },
      &out);
  jbg_enc_out(&state);
  jbg_enc_free(&state);
  return out;
}

unsigned long BigEndian(const unsigned char* bytes) {
  // The top byte is widened before the shift, since 0x80 or more moved up by 24 bits would not fit
  // in an int.
  return (static_cast<unsigned long>(bytes[0]) << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3];
}

TEST(StoredBlankPages, EachIsTheLibrarysWhitePageOfItsSize) {
  struct Row {
    USHORT lastWidth;
    // Stripes are the height divided by l0, rounded up: 3488 / 99 gives 36, and the length is then
    // 20 + 2 * 36 = 92. The lookup width can differ from the image width, as 3008 and 2816 do.
    unsigned long xd, yd, l0, stripes, length;
  } rows[] = {
      {2464, 2464, 3488, 99, 36, 92},   {3008, 2816, 4062, 116, 36, 92},  {3168, 3168, 4576, 128, 36, 92},
      {3488, 3488, 4960, 128, 39, 98},  {4288, 4288, 6048, 128, 48, 116}, {4576, 4576, 6368, 128, 50, 120},
      {4960, 4960, 7008, 128, 55, 130}, {5088, 5088, 6592, 128, 52, 124},
  };
  ASSERT_EQ(std::size(kNetworkBlankPages), std::size(rows));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.lastWidth);
    const auto* page = std::ranges::find(kNetworkBlankPages, row.lastWidth, &StoredBlankPage::lastWidth);
    ASSERT_NE(page, std::end(kNetworkBlankPages));
    const std::vector<unsigned char> stored(page->image.begin(), page->image.end());
    // Must hold before the header fields at offsets 4, 8 and 12 are read.
    ASSERT_EQ(stored.size(), row.length);
    EXPECT_EQ(row.length, 20 + 2 * row.stripes);
    EXPECT_EQ(BigEndian(&stored[4]), row.xd);
    EXPECT_EQ(BigEndian(&stored[8]), row.yd);
    EXPECT_EQ(BigEndian(&stored[12]), row.l0);
    EXPECT_EQ(stored, EncodeWhitePage(row.xd, row.yd));
  }
}

}  // namespace
