/*
 * Gives the INF parser whole texts and checks what the query functions draw from the result: setup
 * class, drivers, files to copy, their source folders and expanded strings. ParseInf takes the raw
 * bytes of a file, and malformed texts go through it as well; the queries then answer with no
 * class, no drivers or an empty string.
 */
#include <gtest/gtest.h>

#include "platform/devices/sim/inf_file.h"
#include "platform/win/strings.h"
#include "tests/platform/devices/support/driver_package.h"

namespace {

TEST(InfFile, ReadsClassModelsStringsAndCopyFiles) {
  const InfFile inf = ParseInf(kPackageInfText);
  const auto infClass = InfSetupClass(inf);
  ASSERT_TRUE(infClass);
  EXPECT_EQ(infClass->name, u"Printer");
  EXPECT_EQ(infClass->guid, u"{4D36E979-E325-11CE-BFC1-08002BE10318}");

  // The x64 models section is read, not the plain one; the continued line
  // brings its compatible id, the quoted ';' is no comment.
  const auto drivers = InfDrivers(inf);
  ASSERT_EQ(drivers.size(), 3u);
  EXPECT_EQ(drivers[0].description, u"D4710LW");
  EXPECT_EQ(drivers[0].manufacturer, u"H&Q; Printers");
  EXPECT_EQ(drivers[0].installSection, u"D4710LW_Install");
  EXPECT_EQ(drivers[0].hardwareId, u"USBPRINT\\D4710LW3E7D");
  EXPECT_EQ(drivers[0].compatibleIds, std::vector<std::u16string>{u"D4710LW3E7D"});
  EXPECT_EQ(drivers[1].description, u"D4710LW_NET");
  EXPECT_EQ(drivers[2].description, u"HQ HQ-5160dn SCAN");
  EXPECT_EQ(drivers[2].hardwareId, u"USB\\VID_D471&PID_004D&REV_0001&MI_01");
  // Hardware ids match whatever their letter case, but only in full: without the final 3E7D the
  // driver no longer fits.
  EXPECT_TRUE(InfDriverFits(drivers[0], {u"usbprint\\d4710lw3e7d"}));
  EXPECT_FALSE(InfDriverFits(drivers[0], {u"USBPRINT\\D4710LW"}));

  EXPECT_EQ(InfCopyFiles(inf, u"D4710LW_Install"),
            (std::vector<std::u16string>{u"D4710LW_DRV.DLL", u"D4710LW_PUI.DLL", u"D4710LW.GPD"}));
  EXPECT_EQ(InfValue(inf, u"d4710lw_install", u"datafile"), u"D4710LW.GPD");
}

TEST(InfFile, OddTextsParseSafely) {
  // A readable GUID alone makes a class with an empty name, while a name with an unreadable GUID
  // makes none. In the last text only Two counts as a driver: One has no hardware id and the line
  // after Two has no description.
  struct Case {
    const char* text;
    const char* expectClassName;  // null: no class
    size_t drivers;
  } cases[] = {
      {"", nullptr, 0},
      {"[Version]\nClassGUID={4D36E979-E325-11CE-BFC1-08002BE10318}\n", "", 0},
      {"[Version]\nClass=Image\nClassGUID=not-a-guid\n", nullptr, 0},
      {"[Version\nClass=X\n[Manufacturer]\n=\n%M%\nA=\n", nullptr, 0},
      // A model line needs an install section and a hardware id.
      {"[Manufacturer]\nM=Models\n[Models]\nOne=Sec\nTwo=Sec,ID\n=Sec,ID\n", nullptr, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const InfFile inf = ParseInf(c.text);
    const auto infClass = InfSetupClass(inf);
    EXPECT_EQ(infClass.has_value(), c.expectClassName != nullptr);
    if (infClass && c.expectClassName) {
      EXPECT_EQ(Utf16ToUtf8(infClass->name), c.expectClassName);
    }
    EXPECT_EQ(InfDrivers(inf).size(), c.drivers);
  }
}

TEST(InfFile, Utf16WithItsByteOrderMark) {
  const std::u16string text = u"[Version]\r\nClass=Image\r\nClassGUID={6BDD1FC6-810F-11D0-BEC7-08002BE2092F}\r\n";
  std::string bytes = "\xFF\xFE";
  // Writes each unit low byte first, to agree with the mark FF FE: 'C', 0x0043, becomes 43 00.
  for (char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  const auto infClass = InfSetupClass(ParseInf(bytes));
  ASSERT_TRUE(infClass);
  EXPECT_EQ(infClass->name, u"Image");
}

TEST(InfFile, SourceFoldersOfTheFilesToCopy) {
  // The .amd64 sections win over the plain ones, so A.DLL on disk 1 comes from \amd64 and not
  // \x86. B.GPD is listed only in the plain section, which still applies: disk 2 gives \common,
  // and its own subfolder sub is appended.
  const InfFile inf = ParseInf(
      "[SourceDisksNames]\n1=Disk,,,\\x86\n2=Disk,,,\\common\n"
      "[SourceDisksNames.amd64]\n1=Disk,,,\\amd64\n"
      "[SourceDisksFiles]\nA.DLL=1\nB.GPD=2,sub\n"
      "[SourceDisksFiles.amd64]\nA.DLL=1\nC.DLL=3\n");
  EXPECT_EQ(InfSourceFolder(inf, u"a.dll"), u"\\amd64");
  EXPECT_EQ(InfSourceFolder(inf, u"B.GPD"), u"\\common\\sub");
  EXPECT_EQ(InfSourceFolder(inf, u"C.DLL"), u"");  // a disk nobody names
  EXPECT_EQ(InfSourceFolder(inf, u"D.DLL"), u"");
}

TEST(InfFile, StringsExpandOnlyKnownKeys) {
  const InfFile inf = ParseInf("[Strings]\nA=\"one\"\nB = two ; comment\n");
  // Keys match in either case, so %b% finds B, whose trailing comment is not part of the value.
  // The unknown %C% stays as written, %% gives a single percent sign, and the unpaired one at the
  // end is kept.
  EXPECT_EQ(InfExpand(inf, u"%A%-%b%-%C%-100%%-%"), u"one-two-%C%-100%-%");
}

}  // namespace
