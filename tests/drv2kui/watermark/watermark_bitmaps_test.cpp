// The watermark files as the dialog writes them: the font record, where the
// text lands in either pixel order, the colour's tone in the printed cells,
// white files, the old file kept when a writer fails, and the files of each
// build with their names, sizes and text origins.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/oemdev_settings.h"
#include "common/text_units.h"
#include "drv2kui/watermark/watermark_bitmaps.h"
#include "drv2kui/watermark/watermark_draw.h"
#include "platform/win/files.h"
#include "platform/win/sim/debug_capture.h"
#include "tests/drv2kui/watermark/support/watermark_folder.h"

namespace {

OEMDEV DefaultSettings() {
  OEMDEV dev;
  SetFactoryDefaults(dev);
  return dev;
}

// An upright "I": its ink is one stem, centred under the origin.
OEMDEV UprightI(SHORT fontsize = 72) {
  OEMDEV dev = DefaultSettings();
  SetFieldText(dev.wm.text, u"I");
  dev.wm.angle = 0;
  dev.wm.fontsize = fontsize;
  return dev;
}

constexpr WaterMarkFile kSmallTurned = {u"WaterMarkSmall.bmp", 800, 640, 400, 100, WaterMarkOrder::Turned, false};
constexpr WaterMarkFile kSmallMirrored = {u"WaterMarkSmall.bmp", 800, 640, 400, 100, WaterMarkOrder::Mirrored, false};

// The file written as a set of its own and put in place.
int SaveAlone(const WaterMarkFile& file, const OEMDEV* dev) {
  StagedFiles files;
  return SaveWaterMarkFile(file, dev, files) != 0 && files.PutInPlace() ? 1 : 0;
}

size_t FileSize(const WaterMarkFile& file) { return 62 + static_cast<size_t>(file.width) * file.height / 8; }

std::string Utf8(const char16_t* text) {
  return std::string(text, text + std::char_traits<char16_t>::length(text));
}

// Liberation Sans, which "Arial" draws with: a cell of 2288 units (ascent
// 1854, descent 434) per 2048-unit em, capitals 1409 units high. A cell of
// h dots puts the top of a capital (1854 - 1409) / 2288 h below the top of
// the box and makes it 1409 / 2288 h high.
LONG CapitalTop(LONG cell) { return cell * (1854 - 1409) / 2288; }
LONG CapitalHeight(LONG cell) { return cell * 1409 / 2288; }

// The ink of an upright capital drawn at the file's origin with a cell of
// `cell` dots.
void ExpectCapitalAtOrigin(const WaterMarkFile& file, LONG cell) {
  const RECT ink = ReadPicture(file).InkBox();
  const std::string name = Utf8(file.name);
  ASSERT_LT(ink.left, ink.right) << name;
  EXPECT_NEAR((ink.left + ink.right) / 2, file.x, 3) << name;
  EXPECT_NEAR(ink.top, file.y + CapitalTop(cell), 3) << name;
  EXPECT_NEAR(ink.bottom - ink.top, CapitalHeight(cell), 3) << name;
}

TEST(WaterMarkFont, FromTheWatermarkSettings) {
  struct Case {
    SHORT fontsize, angle;
    BYTE bold, italic, underline, strikeout;
    LONG height, width, escapement, weight;
  };
  const Case cases[] = {
      {72, 55, 0, 0, 0, 0, 390, 195, 550, FW_NORMAL},
      {5, 0, 1, 0, 0, 0, 222, 111, 0, FW_BOLD},
      {150, 359, 0, 1, 1, 1, 585, 292, 3590, FW_NORMAL},
      {73, 90, 0, 0, 1, 0, 392, 196, 900, FW_NORMAL},  // 365 halved rounds down
  };
  for (const Case& c : cases) {
    OEMDEV dev = DefaultSettings();
    dev.wm.fontsize = c.fontsize;
    dev.wm.angle = c.angle;
    dev.wm.bold = c.bold;
    dev.wm.italic = c.italic;
    dev.wm.underline = c.underline;
    dev.wm.strikeout = c.strikeout;
    const LOGFONTW font = WaterMarkLogFont(dev.wm);
    EXPECT_EQ(font.lfHeight, c.height) << c.fontsize;
    EXPECT_EQ(font.lfWidth, c.width) << c.fontsize;
    EXPECT_EQ(font.lfEscapement, c.escapement) << c.fontsize;
    EXPECT_EQ(font.lfOrientation, 0);
    EXPECT_EQ(font.lfWeight, c.weight) << c.fontsize;
    EXPECT_EQ(font.lfItalic, c.italic);
    EXPECT_EQ(font.lfUnderline, c.underline);
    EXPECT_EQ(font.lfStrikeOut, c.strikeout);
    EXPECT_EQ(font.lfCharSet, DEFAULT_CHARSET);
    EXPECT_EQ(std::u16string_view(font.lfFaceName), u"Arial");
  }
}

TEST(WaterMarkFont, TheStandInDrawsTheCellHeightOfTheSize) {
  // Sizes 72, 5 and 150 give cells of 390, 222 and 585 dots.
  struct Case {
    SHORT fontsize;
    LONG cell;
  };
  for (const Case c : {Case{72, 390}, Case{5, 222}, Case{150, 585}}) {
    WaterMarkMachine machine;
    const OEMDEV dev = UprightI(c.fontsize);
    ASSERT_EQ(SaveAlone(kSmallTurned, &dev), 1);
    ExpectCapitalAtOrigin(kSmallTurned, c.cell);
  }
}

TEST(WaterMarkBitmaps, TheTextHangsFromTheOriginInBothOrders) {
  for (const WaterMarkFile& file : {kSmallTurned, kSmallMirrored}) {
    WaterMarkMachine machine;
    const OEMDEV dev = UprightI();
    ASSERT_EQ(SaveAlone(file, &dev), 1);
    EXPECT_EQ(WaterMarkBytes(file.name)->size(), FileSize(file));
    ExpectCapitalAtOrigin(file, 390);
  }
}

TEST(WaterMarkBitmaps, TheToneOfTheColourSetsTheBlackPixelsOfEveryCell) {
  // An 8 x 8 square inside the stem holds four cells of each threshold.
  // 0xD6 (gray at 50) and 0xCC (black at 0) print 3 of 16, 0x80 8 of 16.
  struct Case {
    COLORREF color;
    SHORT intensity;
    int black;
    const char* debugLine;  // the lightened colour, when lightened
  };
  const Case cases[] = {
      {0x808080, 50, 4 * 3, "...Out Color = 0xd6d6d6\n"},
      {0x808080, 100, 4 * 8, nullptr},
      {0x000000, 100, 64, nullptr},
      {0x000000, 0, 4 * 3, "...Out Color = 0xcccccc\n"},
  };
  for (const Case& c : cases) {
    WaterMarkMachine machine;
    OEMDEV dev = UprightI(150);
    dev.wm.fontcolor = c.color;
    dev.wm.intensity = c.intensity;
    DebugCapture debug;
    ASSERT_EQ(SaveAlone(kSmallTurned, &dev), 1);
    const DrawnPicture picture = ReadPicture(kSmallTurned);
    const RECT ink = picture.InkBox();
    EXPECT_EQ(picture.BlackIn((ink.left + ink.right) / 2 - 4, (ink.top + ink.bottom) / 2 - 4, 8), c.black)
        << std::hex << c.color << std::dec << " at " << c.intensity;
    const std::vector<std::string> lines = debug.Lines();
    if (c.debugLine != nullptr) {
      EXPECT_EQ(lines, std::vector<std::string>{c.debugLine});
    } else {
      EXPECT_TRUE(lines.empty());
    }
  }
}

TEST(WaterMarkBitmaps, WhiteOrEmptyTextStillWritesAWhiteFile) {
  OEMDEV white = DefaultSettings();
  white.wm.fontcolor = RGB(255, 255, 255);
  white.wm.intensity = 100;
  OEMDEV empty = DefaultSettings();
  SetFieldText(empty.wm.text, u"");
  for (const OEMDEV& dev : {white, empty}) {
    WaterMarkMachine machine;
    ASSERT_EQ(SaveAlone(kSmallMirrored, &dev), 1);
    EXPECT_EQ(WaterMarkBytes(kSmallMirrored.name)->size(), FileSize(kSmallMirrored));
    const RECT ink = ReadPicture(kSmallMirrored).InkBox();
    EXPECT_EQ(ink.right, 0);
  }
}

TEST(WaterMarkBitmaps, AWriterThatFailsSaysSoAndKeepsTheOldFile) {
  WaterMarkMachine machine;
  const OEMDEV dev = UprightI();
  ASSERT_EQ(SaveAlone(kSmallTurned, &dev), 1);
  const std::optional<std::string> before = WaterMarkBytes(kSmallTurned.name);
  const OEMDEV changed = DefaultSettings();
  {
    // The disk fills in the middle of the image.
    DebugCapture debug;
    StagedFiles files;
    {
      FileSizeLimit limit(1000);
      EXPECT_EQ(SaveWaterMarkFile(kSmallTurned, &changed, files), 0);
    }
    ASSERT_EQ(debug.Lines().size(), 2u);  // the colour, then the error
    EXPECT_EQ(debug.Lines()[1].rfind("ERROR UI:  SaveWaterMark WaterMarkSmall.bmp: writing failed", 0), 0u)
        << debug.Lines()[1];
  }
  EXPECT_EQ(WaterMarkBytes(kSmallTurned.name), before);
  {
    DebugCapture debug;
    StagedFiles files;
    EXPECT_EQ(SaveWaterMarkFile(kSmallTurned, nullptr, files), 0);
    ASSERT_EQ(debug.Lines().size(), 1u);
    EXPECT_EQ(debug.Lines()[0].rfind("ERROR UI:  ", 0), 0u);
  }
  EXPECT_EQ(WaterMarkBytes(kSmallTurned.name), before);
  EXPECT_EQ(DataFolderNames(), std::vector<std::string>{"WaterMarkSmall.bmp"});
}

// The files in the order the dialog writes them: the first 16 by both
// builds, the rest by the USB build only.
constexpr WaterMarkOrder T = WaterMarkOrder::Turned;
constexpr WaterMarkOrder M = WaterMarkOrder::Mirrored;
constexpr WaterMarkFile kFiles[] = {
    {u"WaterMarkVA4.bmp", 4960, 7008, 2386, 3436, T, false},
    {u"WaterMarkVB5.bmp", 4288, 6048, 2000, 2800, T, false},
    {u"WaterMarkV16K.bmp", 4576, 6368, 2200, 3000, T, false},
    {u"WaterMarkVA5.bmp", 3488, 4960, 1600, 2266, T, false},
    {u"WaterMarkV32K.bmp", 3168, 4576, 1480, 2180, T, false},
    {u"WaterMarkVA6.bmp", 2464, 3488, 1200, 1700, T, false},
    {u"WaterMarkVB6.bmp", 3008, 4288, 1400, 2000, T, false},
    {u"WaterMarkVLETTER.bmp", 5088, 6592, 2500, 3300, T, false},
    {u"WaterMarkHA4.bmp", 7008, 4960, 3436, 2386, M, false},
    {u"WaterMarkHB5.bmp", 6048, 4288, 2800, 2000, M, false},
    {u"WaterMarkH16K.bmp", 6368, 4576, 3000, 2200, M, false},
    {u"WaterMarkHA5.bmp", 4960, 3488, 2266, 1600, M, false},
    {u"WaterMarkH32K.bmp", 4576, 3168, 2180, 1480, M, false},
    {u"WaterMarkHA6.bmp", 3488, 2464, 2000, 1000, M, false},  // not the transpose (1700, 1200)
    {u"WaterMarkHB6.bmp", 4288, 3008, 2000, 1400, M, false},
    {u"WaterMarkHLETTER.bmp", 6592, 5088, 3300, 2500, M, false},
    {u"WaterMarkVBank.bmp", 1984, 4000, 968, 977, T, true},
    {u"WaterMarkHBank.bmp", 4000, 1984, 977, 968, M, true},
    {u"WaterMarkA4_1200.bmp", 9920, 14144, 4772, 6872, T, true},
    {u"WaterMarkB5_1200.bmp", 8576, 12272, 4000, 5600, T, true},
    {u"WaterMarkC16K_1200.bmp", 9152, 12760, 4400, 6000, T, true},
    {u"WaterMarkVA5_1200.bmp", 6976, 9920, 3200, 4532, T, true},
    {u"WaterMarkV32K_1200.bmp", 6336, 9152, 2960, 4360, T, true},
    {u"WaterMarkVA6_1200.bmp", 4928, 6976, 2400, 3400, T, true},
    {u"WaterMarkVB6_1200.bmp", 6016, 8576, 2800, 4000, T, true},
    {u"WaterMarkVLETTER_1200.bmp", 10176, 13184, 5000, 6600, T, true},
    {u"WaterMarkVBank_1200.bmp", 3968, 8000, 1936, 1954, T, true},
};

// The names of the build's files, sorted as the folder lists them.
std::vector<std::string> NamesOf(WaterMarkBuild build) {
  std::vector<std::string> names;
  for (const WaterMarkFile& file : kFiles)
    if (build == WaterMarkBuild::Usb || !file.usbOnly) names.push_back(Utf8(file.name));
  std::sort(names.begin(), names.end());
  return names;
}

// Each file of the build lies in the data folder with its exact size and
// the upright capital, at the same cell height in every file, hanging from
// its own origin.
void ExpectWrittenFiles(WaterMarkBuild build) {
  for (const WaterMarkFile& file : kFiles) {
    if (build == WaterMarkBuild::Network && file.usbOnly) continue;
    const std::optional<std::string> bytes = WaterMarkBytes(file.name);
    ASSERT_TRUE(bytes.has_value()) << Utf8(file.name);
    EXPECT_EQ(bytes->size(), FileSize(file)) << Utf8(file.name);
    ExpectCapitalAtOrigin(file, 390);
  }
}

TEST(WaterMarkBuilds, TheUsbBuildWritesAllTwentySevenFilesWithItsProgressLines) {
  WaterMarkMachine machine;
  const OEMDEV dev = UprightI();
  DebugCapture debug;
  EXPECT_EQ(SaveWaterMarkFiles(0, &dev, WaterMarkBuild::Usb), 27);
  EXPECT_EQ(DataFolderNames(), NamesOf(WaterMarkBuild::Usb));
  EXPECT_EQ(WaterMarkBytes(u"WaterMarkVA4.bmp")->size(), 4345022u);
  ExpectWrittenFiles(WaterMarkBuild::Usb);

  std::vector<std::string> progress;
  for (const std::string& line : debug.Lines())
    if (line.rfind("Watermark ", 0) == 0) progress.push_back(line);
  std::vector<std::string> expected;
  for (int i = 1; i <= 16; ++i) expected.push_back("Watermark 600-" + std::to_string(i));
  for (const char* line : {"Watermark 600-19", "Watermark 600-20"}) expected.push_back(line);
  for (int i = 1; i <= 7; ++i) expected.push_back("Watermark 1200-" + std::to_string(i));
  expected.push_back("Watermark 1200-9");
  expected.push_back("Watermark 1200-8");
  for (int i = 10; i <= 16; ++i) expected.push_back("Watermark 1200-" + std::to_string(i));
  for (const char* line : {"Watermark 1200-19", "Watermark 1200-20"}) expected.push_back(line);
  EXPECT_EQ(progress, expected);
}

// The files of an earlier confirmed watermark are replaced, the USB
// build's own ones kept.
TEST(WaterMarkBuilds, TheNetworkBuildWritesTheSixteen600DpiFilesAndLeavesTheOthers) {
  WaterMarkMachine machine;
  const std::string earlier = "written by an earlier watermark";
  for (const WaterMarkFile& file : kFiles) {
    ASSERT_TRUE(WriteFileAtomically(*MapWindowsPath(WaterMarkPath(file.name)), earlier));
  }
  const OEMDEV dev = UprightI();
  DebugCapture debug;
  EXPECT_EQ(SaveWaterMarkFiles(0, &dev, WaterMarkBuild::Network), 16);
  EXPECT_EQ(DataFolderNames(), NamesOf(WaterMarkBuild::Usb));
  for (const WaterMarkFile& file : kFiles) {
    if (file.usbOnly) {
      EXPECT_EQ(WaterMarkBytes(file.name), earlier) << Utf8(file.name);
    }
  }
  ExpectWrittenFiles(WaterMarkBuild::Network);
  for (const std::string& line : debug.Lines()) EXPECT_NE(line.rfind("Watermark ", 0), 0u) << line;
}

// The build's files are put in place together or not at all: when one
// cannot be written, or cannot replace the file it is for, every file stays
// as the last confirmed watermark left it and no new file is left behind.
TEST(WaterMarkBuilds, AFileThatCannotBeWrittenOrPutInPlaceLeavesEveryFileAsItWas) {
  struct Case {
    const char* what;
    WaterMarkBuild build;
    const char16_t* folder;  // a target that is a folder
    rlim_t sizeLimit;        // the largest file this process may write
  };
  const Case cases[] = {
      // Found when the files are put in place, after all 16 were written.
      {"the last target is a folder", WaterMarkBuild::Network, u"WaterMarkHLETTER.bmp", RLIM_INFINITY},
      // Every 600-dpi file fits, the first 1200-dpi file does not.
      {"the disk fills at the first 1200-dpi file", WaterMarkBuild::Usb, nullptr, 5'000'000},
  };
  for (const Case& c : cases) {
    WaterMarkMachine machine;
    for (const WaterMarkFile& file : kFiles) {
      if (file.name == std::u16string_view(c.folder == nullptr ? u"" : c.folder)) {
        ASSERT_TRUE(CreateDirectoryW(WaterMarkPath(file.name).c_str(), nullptr));
      } else {
        ASSERT_TRUE(WriteFileAtomically(*MapWindowsPath(WaterMarkPath(file.name)), "old " + Utf8(file.name)));
      }
    }
    const std::vector<std::string> names = DataFolderNames();
    const OEMDEV dev = UprightI();
    DebugCapture debug;
    int written = -1;
    {
      FileSizeLimit limit(c.sizeLimit);
      written = SaveWaterMarkFiles(0, &dev, c.build);
    }
    EXPECT_EQ(written, 0) << c.what;
    EXPECT_EQ(DataFolderNames(), names) << c.what;
    for (const WaterMarkFile& file : kFiles) {
      if (c.folder != nullptr && file.name == std::u16string_view(c.folder)) continue;
      EXPECT_EQ(WaterMarkBytes(file.name), "old " + Utf8(file.name)) << c.what;
    }
    bool said = false;
    for (const std::string& line : debug.Lines()) said = said || line.rfind("ERROR UI:  ", 0) == 0;
    EXPECT_TRUE(said) << c.what;
  }
}

}  // namespace
