#include "drv2k/jobstream/jbig_encode.h"

#include "drv2k/jobstream/jbig_encoder_memory.h"
#include "platform/win/debug.h"
#include "platform/win/errors.h"
#include "platform/win/sim/debug_capture.h"
#include "platform/win/sim/machine.h"
#include "platform/win/sim/testing.h"
#include "tests/drv2k/support/jobstream_fakes.h"
#include "tests/support/address_limit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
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

struct MemoryCase {
  const char* name;
  LONG width;
  LONG height;
  BYTE (*fill)(size_t i, std::minstd_rand& random);
};

class EncoderMemory : public ::testing::TestWithParam<MemoryCase> {};

// The library ends the process when an allocation fails, so the encoder
// makes sure first that what the library asks for is there. With that much
// room left, any page encodes, whatever it holds (its coded bytes are
// buffered a stripe at a time); with less, the page is refused with the
// memory error and the process goes on.
TEST_P(EncoderMemory, APageEncodesWithTheRoomItNeedsAndIsRefusedWithLess) {
  if (!kAddressLimitsWork) GTEST_SKIP() << kNoAddressLimits;
  const MemoryCase& c = GetParam();
  const size_t rowLength = static_cast<size_t>((c.width + 31) / 32 * 4);
  std::vector<BYTE> page(rowLength * static_cast<size_t>(c.height));
  std::minstd_rand random(7);
  for (size_t i = 0; i < page.size(); ++i) page[i] = c.fill(i, random);
  size_t coded = 0;
  const JbigSink sink = [&](const BYTE*, size_t n) { coded += n; };
  const auto encode = [&] {
    SetLastError(0);
    if (EncodeJbig(page.data(), c.width, c.height, sink)) return coded > 0 ? 0 : 1;
    return GetLastError() == ERROR_NOT_ENOUGH_MEMORY ? 2 : 3;
  };
  const size_t needed = JbigEncoderBytes(static_cast<unsigned long>(rowLength * 8), static_cast<unsigned long>(c.height));
  // The room left for the test's own few bytes besides.
  EXPECT_EQ(InChildWithAddressRoom(needed + (64 << 10), encode), 0) << "encoded with " << needed << " bytes of room";
  EXPECT_EQ(InChildWithAddressRoom(needed - (64 << 10), encode), 2) << "refused with less room";
}

INSTANTIATE_TEST_SUITE_P(
    Pages, EncoderMemory,
    ::testing::Values(MemoryCase{"WhiteA4", 4960, 7008, [](size_t, std::minstd_rand&) { return BYTE{0}; }},
                      MemoryCase{"BlackA4", 4960, 7008, [](size_t, std::minstd_rand&) { return BYTE{0xFF}; }},
                      MemoryCase{"NoiseA4", 4960, 7008,
                                 [](size_t, std::minstd_rand& r) { return static_cast<BYTE>(r()); }},
                      MemoryCase{"CheckerA4At1200Dpi", 9920, 14016,
                                 [](size_t i, std::minstd_rand&) { return BYTE(i / 1240 % 2 ? 0xAA : 0x55); }},
                      // Its half-size plane outweighs a stripe's coded bytes.
                      MemoryCase{"TallWhitePage", 4960, 40000, [](size_t, std::minstd_rand&) { return BYTE{0}; }}),
    [](const ::testing::TestParamInfo<MemoryCase>& info) { return info.param.name; });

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

// A page the encoder has no memory for fails with the memory error, and
// the file begun for it does not stay to be read back and sent; an older
// file of that name (an earlier page's) is gone with it.
TEST(EncodeJbigFile, APageWithoutTheEncodersMemoryLeavesNoFile) {
  if (!kAddressLimitsWork) GTEST_SKIP() << kNoAddressLimits;
  ScopedMachineRoot root;
  constexpr LPCWSTR kPath = u"C:\\Windows\\Temp\\USBJbig-0.jbg";
  std::ofstream(*MapWindowsPath(kPath)) << "an earlier page";
  const std::vector<BYTE> page(4960 / 8 * 7008, 0);
  BITMAPINFOHEADER infoHeader{};
  infoHeader.biWidth = 4960;
  infoHeader.biHeight = 7008;
  const size_t needed = JbigEncoderBytes(4960, 7008);
  EXPECT_EQ(InChildWithAddressRoom(needed - (64 << 10),
                                   [&] {
                                     if (Encode_JBIG_File(kPath, page.data(), nullptr, &infoHeader)) return 1;
                                     return GetLastError() == ERROR_NOT_ENOUGH_MEMORY ? 0 : 2;
                                   }),
            0);
  EXPECT_FALSE(std::filesystem::exists(*MapWindowsPath(kPath)));
}

}  // namespace
