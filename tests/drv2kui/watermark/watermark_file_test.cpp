// The watermark bitmap file: its 62 header bytes, the whole file as
// written, and the old file kept whole when the new one cannot be finished.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "drv2kui/watermark/watermark_file.h"
#include "platform/holders/holder.h"
#include "platform/win/sim/host_files.h"
#include "tests/drv2kui/watermark/support/watermark_folder.h"

namespace {

std::string AsString(std::span<const BYTE> bytes) { return std::string(bytes.begin(), bytes.end()); }

// The file written as a set of its own and put in place.
bool WriteAlone(const std::u16string& path, LONG width, LONG height, std::span<const BYTE> image) {
  StagedFiles files;
  return WriteWaterMarkFile(path, width, height, image, files) && files.PutInPlace();
}

TEST(WaterMarkFile, HeaderOfThePortraitA4File) {
  const std::vector<BYTE> expected = {
      'B',  'M',                    // signature
      0xBE, 0x4C, 0x42, 0x00,       // file size 4,345,022 = 62 + 620 x 7008
      0x00, 0x00, 0x00, 0x00,       // reserved
      0x3E, 0x00, 0x00, 0x00,       // image at 62
      0x28, 0x00, 0x00, 0x00,       // info header of 40
      0x60, 0x13, 0x00, 0x00,       // width 4960
      0x60, 0x1B, 0x00, 0x00,       // height 7008, rows bottom-up
      0x01, 0x00, 0x01, 0x00,       // 1 plane, 1 bit
      0x00, 0x00, 0x00, 0x00,       // no compression
      0x00, 0x00, 0x00, 0x00,       // image size field left 0
      0x00, 0x00, 0x00, 0x00,       // resolutions
      0x00, 0x00, 0x00, 0x00,       //
      0x00, 0x00, 0x00, 0x00,       // colours used
      0x00, 0x00, 0x00, 0x00,       // important colours
      0xFF, 0xFF, 0xFF, 0x00,       // 0: white
      0x00, 0x00, 0x00, 0x00,       // 1: black
  };
  const auto header = WaterMarkHeader(4960, 7008, 620 * 7008);
  EXPECT_EQ(std::vector<BYTE>(header.begin(), header.end()), expected);
}

TEST(WaterMarkFile, HoldsTheHeaderAndTheImageAndNothingElse) {
  WaterMarkMachine machine;
  const std::vector<BYTE> image = {0x80, 0, 0, 0x01, 0xFF, 0xFE, 0x7F, 0x00};
  ASSERT_TRUE(WriteAlone(WaterMarkPath(u"WaterMarkTest.bmp"), 32, 2, image));
  EXPECT_EQ(WaterMarkBytes(u"WaterMarkTest.bmp"), AsString(WaterMarkHeader(32, 2, 8)) + AsString(image));
  EXPECT_EQ(DataFolderNames(), std::vector<std::string>{"WaterMarkTest.bmp"});
}

TEST(WaterMarkFile, AFileThatCannotBeFinishedLeavesTheOldOneWhole) {
  const std::string old = "the file of the last confirmed dialog";
  const std::vector<BYTE> image(64 * 256, 0xAA);
  struct Case {
    const char* what;
    std::function<void()> hinder;
  };
  HandleHolder held;
  const Case cases[] = {
      {"the render plug-in holds the file",
       [&] {
         held.reset(CreateFileW(WaterMarkPath(u"WaterMarkTest.bmp").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
         ASSERT_TRUE(held.Valid());
       }},
      {"the file is read-only",
       [] { SetFileAttributesW(WaterMarkPath(u"WaterMarkTest.bmp").c_str(), FILE_ATTRIBUTE_READONLY); }},
  };
  for (const Case& c : cases) {
    WaterMarkMachine machine;
    ASSERT_TRUE(WriteFileAtomically(*MapWindowsPath(WaterMarkPath(u"WaterMarkTest.bmp")), old));
    c.hinder();
    EXPECT_FALSE(WriteAlone(WaterMarkPath(u"WaterMarkTest.bmp"), 512, 256, image)) << c.what;
    held.reset();
    EXPECT_EQ(WaterMarkBytes(u"WaterMarkTest.bmp"), old) << c.what;
    EXPECT_EQ(DataFolderNames(), std::vector<std::string>{"WaterMarkTest.bmp"}) << c.what;
  }
  {
    // The disk fills in the middle of the image.
    WaterMarkMachine machine;
    ASSERT_TRUE(WriteFileAtomically(*MapWindowsPath(WaterMarkPath(u"WaterMarkTest.bmp")), old));
    bool written = true;
    {
      FileSizeLimit limit(1000);
      written = WriteAlone(WaterMarkPath(u"WaterMarkTest.bmp"), 512, 256, image);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(WaterMarkBytes(u"WaterMarkTest.bmp"), old);
    EXPECT_EQ(DataFolderNames(), std::vector<std::string>{"WaterMarkTest.bmp"});
  }
}

TEST(WaterMarkFile, NoFolderNoFile) {
  ScopedMachineRoot root;
  EXPECT_FALSE(WriteAlone(WaterMarkPath(u"WaterMarkTest.bmp"), 32, 2, std::vector<BYTE>(8)));
  EXPECT_FALSE(WaterMarkBytes(u"WaterMarkTest.bmp").has_value());
}

}  // namespace
