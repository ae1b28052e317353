// The installer's work as a person meets it through the built programs: the
// data folder of a USB-only installation, on which a watermark prints;
// printers of any name removed through the entry, and a removal that cannot
// delete them saying so; the names discovery hands the address dialog; and
// the package's own files.
#include <gtest/gtest.h>

#include <bitset>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/devices/sim/plug_and_play.h"
#include "platform/spooler/sim/spooler_admin.h"
#include "platform/win/profile.h"
#include "platform/win/strings.h"
#include "tests/platform/devices/support/driver_package.h"
#include "tests/setup/support/package_walk.h"

namespace {

namespace fs = std::filesystem;

constexpr char16_t kDataFolder[] = u"C:\\Program Files (x86)\\VK\\D4710LW";

// A page that decode-jobstream wrote: "P4", width and height, then rows of
// bits, 1 black, each row filled to whole bytes.
struct Page {
  size_t width = 0, height = 0;
  std::string bits;
  bool Black(size_t x, size_t y) const {
    const auto byte = static_cast<uint8_t>(bits[y * ((width + 7) / 8) + x / 8]);
    return (byte >> (7 - x % 8)) & 1;
  }
};

std::optional<Page> ReadPage(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string magic;
  Page page;
  if (!(in >> magic >> page.width >> page.height) || magic != "P4" || in.get() != '\n') return std::nullopt;
  page.bits.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (page.bits.size() != (page.width + 7) / 8 * page.height) return std::nullopt;
  return page;
}

std::vector<std::u16string> PrinterNames() {
  std::vector<std::u16string> names;
  for (const SpoolerPrinter& p : SpoolerListPrinters()) names.push_back(p.name + u"@" + p.portName);
  return names;
}

// A network printer on a machine without the package: the network box; the
// first discovered printer checked in the address dialog.
constexpr char kInstallNetworkOnly[] =
    "select 1050 1\nclick 12324\nclick 1026\nclick 12324\nwait 200\ncheck 1057 0\nclick 1\nwait 200\nclick 12324\n"
    "uncheck 1034\nclick 12325\n";

class PackageWalks : public PackageWalk {
 protected:
  void InstallLocal() {
    ASSERT_TRUE(PlugInDevice(MakeCompositePrinter(u"D471", u"004D", u"0001", u"P1", u"D4710LW", u"3E7D", 1)));
    ASSERT_EQ(Run(SetupExe(), kInstallLocal, "local.txt"), 0) << Output("local.txt");
  }
  // A white page printed on the installed printer with its stored settings,
  // as decode-jobstream writes it: whatever is black on it, the printer's
  // settings put there.
  std::optional<Page> PrintWhitePage() {
    std::ofstream(root_.path() / "white.pbm", std::ios::binary) << "P4\n8 8\n" << std::string(8, '\0');
    EXPECT_EQ(Run(Built("print-document") + " --quiet --printer D4710LW white.pbm -o white.prn", "", "print.txt"), 0)
        << Output("print.txt");
    EXPECT_EQ(Run(Built("decode-jobstream") + " white.prn --pages pages", "", "decode.txt"), 0) << Output("decode.txt");
    return ReadPage(root_.path() / "pages" / "page-001.pbm");
  }
};

// Setup with the local driver only, then the README's watermark: the
// printing preferences' watermark files go into the data folder that the
// installer made, and the text lies on the printed page. The settings file
// there names the language the installer was run in.
TEST_F(PackageWalks, AUsbOnlyInstallationMakesTheDataFolderAWatermarkPrintsFrom) {
  InstallLocal();
  WCHAR language[8] = {};
  GetPrivateProfileStringW(u"DRVDRV", u"LANGUAGE", u"none", language, 8,
                           (std::u16string(kDataFolder) + u"\\D4710LW_SMD.DAT").c_str());
  EXPECT_EQ(std::u16string(language), u"2");

  const std::string preferences = Built("printing-preferences") + " --printer D4710LW --show-hidden";
  ASSERT_EQ(Run(preferences,
                "page 3\nclick 1540\ncheck 1133\ncheck 1157\nclick 1158\ntype 1297 Draft copy\n"
                "draw 1294 preview.ppm\nenter\nok\n",
                "watermark.txt"),
            0)
      << Output("watermark.txt");
  EXPECT_TRUE(Exists((std::u16string(kDataFolder) + u"\\WaterMarkVA4.bmp").c_str()));
  const std::optional<Page> page = PrintWhitePage();
  ASSERT_TRUE(page);
  EXPECT_TRUE(Exists((std::u16string(kDataFolder) + u"\\USB.log").c_str())) << "the render plug-in's print log";
  size_t black = 0;
  for (size_t y = 0; y < page->height; ++y) {
    for (size_t x = 0; x < page->width; ++x) black += page->Black(x, y);
  }
  EXPECT_GT(black, 1000u) << "the watermark's text";
}

// The names the printers of the model were given, as hostile as the
// spooler takes them, reach printui whole: the removal through the entry
// takes every printer and then the driver.
TEST_F(PackageWalks, PrintersOfAnyNameAreRemovedThroughTheEntry) {
  InstallLocal();
  for (const char16_t* name : {u"Bob \"big\" laser", u"a\" /m \"Other", u"C:\\a b\\", u"x\\\" /q"}) {
    ASSERT_TRUE(SpoolerAddPrinter({name, u"D4710LW", u"USB001", 0, {}}));
  }
  EXPECT_EQ(Run(UninstallEntry(), kUninstall, "removal.txt"), 0) << Output("removal.txt");
  EXPECT_EQ(PrinterNames(), std::vector<std::u16string>{});
  EXPECT_EQ(SpoolerListDrivers(u"Windows x64"), std::vector<std::u16string>{});
}

// printui does nothing, as on a machine that cannot be changed: the
// printers stay, so do their drivers, and the last page and the exit code
// say that both removals failed.
TEST_F(PackageWalks, ARemovalThatDeletesNoPrinterFailsAndKeepsTheDrivers) {
  InstallLocal();
  fs::create_directories(root_.path() / "network");
  std::ofstream(root_.path() / "network" / "printers.txt") << "192.168.1.20 D4710LW\n";
  ASSERT_EQ(Run(SetupExe(), kInstallNetwork, "network.txt"), 0) << Output("network.txt");
  ASSERT_EQ(Run(Built("machine") + " program rundll32 nothing", "", "program.txt"), 0) << Output("program.txt");

  EXPECT_EQ(Run(UninstallEntry(), kUninstall, "removal.txt"), 1);
  const std::string removal = Output("removal.txt");
  for (const char* line : {"[1029]  label     \"Removing the local printer failed.\"",
                           "[1015]  label     \"Removing the network printer failed.\"",
                           "[1016]  label     \"3001\""}) {
    EXPECT_NE(removal.find(line), std::string::npos) << line << "\n" << removal;
  }
  EXPECT_EQ(PrinterNames(), (std::vector<std::u16string>{u"D4710LW@USB001", u"D4710LW_NET@192.168.1.20"}));
  EXPECT_EQ(SpoolerListDrivers(u"Windows x64"), (std::vector<std::u16string>{u"D4710LW", u"D4710LW_NET"}));
}

// An installation that failed and was rolled back exits with 1 too.
TEST_F(PackageWalks, AFailedInstallationExitsWithOne) {
  fs::create_directories(root_.path() / "network");
  std::ofstream(root_.path() / "network" / "printers.txt") << "192.168.1.20 D4710LW\n";
  ASSERT_EQ(Run(Built("machine") + " program rundll32 nothing", "", "program.txt"), 0) << Output("program.txt");
  EXPECT_EQ(Run(SetupExe(), kInstallNetworkOnly, "network.txt"), 1);
  EXPECT_NE(Output("network.txt").find("[1015]  label     \"The network printer installation failed.\""),
            std::string::npos)
      << Output("network.txt");
  EXPECT_EQ(PrinterNames(), std::vector<std::u16string>{});
}

// A printer's name on the network cannot add an entry of its own to the
// address dialog, nor move where its address is read; the unspecified and
// the broadcast address are not offered.
TEST_F(PackageWalks, DiscoveredNamesReachTheAddressDialogAsOneEntryEach) {
  fs::create_directories(root_.path() / "network");
  std::ofstream(root_.path() / "network" / "printers.txt")
      << "10.0.0.7 evil.example.com;Lobby printer\n10.0.0.8 Hall (2nd floor)\n0.0.0.0 nowhere\n"
         "255.255.255.255 everyone\n";
  std::string script = kInstallNetworkOnly;
  script.replace(script.find("check 1057 0\n"), 13, "check 1057 0\ncheck 1057 1\n");
  ASSERT_EQ(Run(SetupExe(), script, "network.txt"), 0);
  const std::string shown = Output("network.txt");
  const std::string rows = "[1057]  listview  \"Name\" \"Address\"\n"
                           "           0: [ ] \"D4710LW_NET\" \"evil.example.com,Lobby printer(10.0.0.7)\"\n"
                           "           1: [ ] \"D4710LW_NET\" \"Hall [2nd floor](10.0.0.8)\"\n"
                           "[1051]";
  EXPECT_NE(shown.find(rows), std::string::npos) << shown;
  EXPECT_EQ(PrinterNames(),
            (std::vector<std::u16string>{u"D4710LW_NET@10.0.0.7", u"D4710LW_NET (Copy 1)@10.0.0.8"}));
  std::vector<std::u16string> ports;
  for (const SpoolerPort& port : SpoolerListPorts()) ports.push_back(port.name + u"=" + port.host);
  EXPECT_EQ(ports, (std::vector<std::u16string>{u"10.0.0.7=10.0.0.7", u"10.0.0.8=10.0.0.8"}));
}

// The package's own watermark files are the writers' at the default
// settings (the text "Confidential"), not placeholders; its parameter file
// is an empty one of the format discovery writes and the dialog reads.
TEST(SetupPackage, ShipsItsWatermarksAndAnEmptyParameterFile) {
  struct Shipped {
    const char* file;
    int32_t width, height;
  } watermarks[] = {{"WaterMarkVA4.bmp", 4960, 7008}, {"WaterMarkVB5.bmp", 4288, 6048}};
  for (const Shipped& w : watermarks) {
    SCOPED_TRACE(w.file);
    const std::string bmp = ReadHostFile(kPackage / "print/file" / w.file).value_or("");
    const size_t rowBytes = (static_cast<size_t>(w.width) + 31) / 32 * 4;
    ASSERT_EQ(bmp.size(), 62 + rowBytes * static_cast<size_t>(w.height));
    auto le = [&](size_t at, size_t bytes) {
      uint32_t value = 0;
      for (size_t i = 0; i < bytes; ++i) value |= static_cast<uint32_t>(static_cast<uint8_t>(bmp[at + i])) << (8 * i);
      return value;
    };
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(le(2, 4), bmp.size());
    EXPECT_EQ(le(10, 4), 62u);
    EXPECT_EQ(le(18, 4), static_cast<uint32_t>(w.width));
    EXPECT_EQ(le(22, 4), static_cast<uint32_t>(w.height));
    EXPECT_EQ(le(28, 2), 1u);
    EXPECT_EQ(le(54, 4), 0x00FFFFFFu);  // 0 white
    EXPECT_EQ(le(58, 4), 0u);           // 1 black
    size_t black = 0;
    for (size_t i = 62; i < bmp.size(); ++i) black += std::bitset<8>(static_cast<uint8_t>(bmp[i])).count();
    EXPECT_GT(black, 1000u) << "the default text is drawn";
    EXPECT_LT(black, rowBytes * 8 * static_cast<size_t>(w.height) / 100) << "in the light gray of the default";
  }

  ScopedMachineRoot root;
  const std::u16string param = u"C:\\D4710LW_NET_Param.ini";
  WriteMachineFile(param, ReadHostFile(kPackage / "print/net/D4710LW_NET_Param.ini").value_or(""));
  WCHAR text[64] = {};
  EXPECT_EQ(GetPrivateProfileStringW(nullptr, nullptr, u"", text, 64, param.c_str()), 5u);
  EXPECT_EQ(std::u16string(text), u"mdns");
  for (const char16_t* key : {u"net_devices", u"netdomain"}) {
    GetPrivateProfileStringW(u"mdns", key, u"missing", text, 64, param.c_str());
    EXPECT_EQ(std::u16string(text), u"") << Utf16ToUtf8(key);
  }
}

}  // namespace
