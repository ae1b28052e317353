#include "drv2k/jobstream/jbig_encode.h"

#include "platform/win/debug.h"
#include "platform/win/sim/debug_capture.h"
#include "platform/win/sim/machine.h"
#include "platform/win/sim/testing.h"
#include "tests/drv2k/support/jobstream_fakes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace {

TEST(EncodeJbig, AllWhiteA4PageIsTheDefaultHeaderAndEmptyStripes) {
  const std::vector<BYTE> page(4960 / 8 * 7008, 0);
  // DL 0, D 0, P 1, XD 4960, YD 7008, L0 128 (7008 / 35 lowered to 128), MX 8,
  // MY 0, order 3, options 0x1C; then 55 stripes, each only its SDNORM marker.
  std::vector<BYTE> expected = {0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x13, 0x60, 0x00, 0x00,
                                0x1B, 0x60, 0x00, 0x00, 0x00, 0x80, 0x08, 0x00, 0x03, 0x1C};
  for (int stripe = 0; stripe < 55; ++stripe) expected.insert(expected.end(), {0xFF, 0x02});
  EXPECT_EQ(EncodeToBytes(page.data(), 4960, 7008), expected);
}

TEST(EncodeJbig, WidthIsRoundedUpToTheRowPaddingAndStripeHeightFollowsTheDefault) {
  struct Case {
    LONG width, height;
    BYTE xd[4], l0[4];
  };
  const Case cases[] = {
      {100, 10, {0, 0, 0, 128}, {0, 0, 0, 2}},      // small pages keep the lowest stripe height
      {32, 350, {0, 0, 0, 32}, {0, 0, 0, 10}},      // 350 / 35
      {4961, 70, {0, 0, 0x13, 0x80}, {0, 0, 0, 2}},  // 4992 = 0x1380
  };
  for (const Case& c : cases) {
    const std::vector<BYTE> page(static_cast<size_t>((c.width + 31) / 32 * 4 * c.height), 0);
    const std::vector<BYTE> out = EncodeToBytes(page.data(), c.width, c.height);
    ASSERT_GE(out.size(), 20u);
    EXPECT_EQ(std::vector<BYTE>(out.begin() + 4, out.begin() + 8), std::vector<BYTE>(c.xd, c.xd + 4)) << c.width;
    EXPECT_EQ(std::vector<BYTE>(out.begin() + 12, out.begin() + 16), std::vector<BYTE>(c.l0, c.l0 + 4)) << c.width;
  }
}

TEST(EncodeJbig, PageWithoutPixelsIsRefused) {
  const BYTE row[4] = {};
  bool called = false;
  const JbigSink sink = [&](const BYTE*, size_t) { called = true; };
  EXPECT_FALSE(EncodeJbig(row, 0, 1, sink));
  EXPECT_FALSE(EncodeJbig(row, 32, 0, sink));
  EXPECT_FALSE(EncodeJbig(row, -5, 1, sink));
  EXPECT_FALSE(called);
}

TEST(EncodeJbigFile, WritesTheEncodedPageToTheTempFolder) {
  ScopedMachineRoot root;
  std::vector<BYTE> page(4 * 40);
  for (size_t i = 0; i < page.size(); i += 5) page[i] = 0x3C;
  BITMAPFILEHEADER fileHeader{};
  BITMAPINFOHEADER infoHeader{};
  infoHeader.biWidth = 30;
  infoHeader.biHeight = 40;
  ASSERT_TRUE(Encode_JBIG_File(u"C:\\Windows\\Temp\\RedelseFile-0.jbg", page.data(), &fileHeader, &infoHeader));

  std::ifstream file(*MapWindowsPath(u"C:\\Windows\\Temp\\RedelseFile-0.jbg"), std::ios::binary);
  const std::vector<BYTE> written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, EncodeToBytes(page.data(), 30, 40));
}

TEST(EncodeJbigFile, FolderThatDoesNotExistFailsWithADebugMessage) {
  ScopedMachineRoot root;
  DebugCapture capture;
  const std::vector<BYTE> page(4, 0);
  BITMAPINFOHEADER infoHeader{};
  infoHeader.biWidth = 32;
  infoHeader.biHeight = 1;
  EXPECT_FALSE(Encode_JBIG_File(u"C:\\Windows\\NoSuchFolder\\USBJbig-2.jbg", page.data(), nullptr, &infoHeader));
  EXPECT_EQ(capture.Lines(), std::vector<std::string>{"not found (C:\\Windows\\NoSuchFolder\\USBJbig-2.jbg)"});
}

}  // namespace
