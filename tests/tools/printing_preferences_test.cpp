// printing-preferences end to end: a script changes a printer's preferences
// through the UI plug-in, OK stores them and Cancel does not, and
// print-document then prints with them.
#include "tools/printing-preferences/preferences_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "common/oemdev.h"
#include "platform/holders/printer_holder.h"
#include "platform/spooler/winspool.h"
#include "platform/spooler/sim/spooler_admin.h"
#include "platform/unidrv/sim/stored_devmode.h"
#include "platform/win/profile.h"
#include "platform/win/sim/machine.h"
#include "platform/win/sim/testing.h"
#include "tools/decode-jobstream/job_pages.h"
#include "tools/print-document/print_document_run.h"

// poppler looks fonts up through fontconfig, which keeps its configuration
// for the life of the process; the leak checker is told it is not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

namespace fs = std::filesystem;

std::string BuiltFile(const char* name) { return std::string(D47_BUILD_BIN_DIR) + "/" + name; }

struct UiPlugin {
  const char* file;
  const char16_t* settingsFile;
};

class PrintingPreferences : public ::testing::TestWithParam<UiPlugin> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SpoolerAddPrinter({u"D4710LW", u"D4710LW", u"USB001", 0, {}}));
    ASSERT_TRUE(MapOrCreateWindowsFolder(u"C:\\Program Files (x86)\\VK\\D4710LW").has_value());
  }

  int Run(const std::string& script) {
    std::istringstream in(script);
    out_.str("");
    err_.str("");
    return RunPrintingPreferences({"--printer", "D4710LW", "--plugin", BuiltFile(GetParam().file)}, in, out_, err_);
  }

  std::vector<BYTE> Stored() const { return SpoolerFindPrinter(u"D4710LW")->devMode; }

  ScopedMachineRoot root_;
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_P(PrintingPreferences, OkStoresWhatTheScriptSet) {
  ASSERT_EQ(Run("set 11 On\nset 3 1200 dpi\nset 1 3\ncollate on\nset 4 Letter\nset 10 dark\nok\n"), 0) << err_.str();
  EXPECT_NE(out_.str().find("~ 11. Rotate by 180 degree: On"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("settings stored"), std::string::npos);

  std::optional<StoredDevmode> stored = SplitStoredDevmode(Stored());
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->publicDM.dmPrintQuality, 1200);
  EXPECT_EQ(stored->publicDM.dmCopies, 3);
  EXPECT_EQ(stored->publicDM.dmCollate, 1);
  EXPECT_EQ(stored->publicDM.dmPaperSize, 1);
  EXPECT_EQ(stored->publicDM.dmPaperWidth, 2159);
  ASSERT_EQ(stored->privateDM.size(), 2392u);
  const OEMDEV r = OEMDEV::Decode(stored->privateDM);
  EXPECT_EQ(r.Rotate180, 1);
  EXPECT_EQ(r.Brightness, 5);
  EXPECT_EQ(r.xResolution, 1200);
  EXPECT_EQ(r.Copies, 3);
  EXPECT_EQ(r.Collate, 1);
  // The job section of the build's settings file has the selections.
  const std::u16string settings = std::u16string(u"C:\\Program Files (x86)\\VK\\D4710LW\\") + GetParam().settingsFile;
  EXPECT_EQ(GetPrivateProfileIntW(u"JobInfo", u"Copies", 0, settings.c_str()), 3u);
  EXPECT_EQ(GetPrivateProfileIntW(u"JobInfo", u"PaperSize", 0, settings.c_str()), 3u);

  // Opened again, the sheet shows what was stored.
  ASSERT_EQ(Run("cancel\n"), 0);
  EXPECT_NE(out_.str().find("11. Rotate by 180 degree: On"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("1. Copy Count: 3 [collate on]"), std::string::npos) << out_.str();
}

TEST_P(PrintingPreferences, CancelAndTheEndOfInputStoreNothing) {
  for (const char* script : {"set 11 On\ncancel\n", "set 11 On\napply-not\n"}) {
    ASSERT_EQ(Run(script), 0) << err_.str();
    EXPECT_TRUE(Stored().empty()) << script;
  }
  // Apply stores at once; a later Cancel keeps what was applied.
  ASSERT_EQ(Run("set 11 On\napply\nset 11 Off\ncancel\n"), 0);
  EXPECT_EQ(OEMDEV::Decode(SplitStoredDevmode(Stored())->privateDM).Rotate180, 1);
}

// Opening the preferences and pressing OK stores the same bytes again:
// every item of the model, Unidrv's and the plug-in's, and the plug-in's
// pages open at the stored values.
TEST_P(PrintingPreferences, OpeningAndOkChangeNothingStored) {
  // The plug-in's pages copy the paper's code from the public DEVMODE into
  // the private part when they open, so a paper chosen in one session
  // reaches the private part at the next opening: it is chosen first.
  ASSERT_EQ(Run("set 0 Landscape\nset 1 3\ncollate on\nset 2 Tray\nset 3 1200 dpi\nset 4 Letter\nset 7 2\nok\n"), 0);
  ASSERT_EQ(Run("set 5 Disabled\nset 6 Light Paper\nset 8 Dither 6x6\nset 9 Back to Front\nset 10 Dark\nset 11 On\n"
                "page 3\nclick 1540\ncheck 1133\nscroll 1138 pageup\nok\n"),
            0)
      << err_.str();
  const std::vector<BYTE> stored = Stored();
  const OEMDEV r = OEMDEV::Decode(SplitStoredDevmode(stored)->privateDM);
  EXPECT_EQ(r.Advanced, 0);     // "Disabled"
  EXPECT_EQ(r.PaperType, 359);  // "Light Paper"
  EXPECT_EQ(r.Dither, 1);       // "Dither 6x6"
  EXPECT_EQ(r.Dithering, 1);
  EXPECT_EQ(r.PageOrder, 1);  // "Back to Front"
  EXPECT_EQ(r.ZoomOptions, 1);
  EXPECT_EQ(r.HighPrecision, 1);

  ASSERT_EQ(Run("show\nok\n"), 0);
  EXPECT_EQ(Stored(), stored);
  EXPECT_NE(out_.str().find("6. Media Type: Light Paper"), std::string::npos) << out_.str();
}

// The width of the printer's user form `name` in 0.001 mm; 0 when there is
// none.
LONG UserFormWidth(const std::u16string& name) {
  PrinterHolder printer;
  EXPECT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"D4710LW"), printer.put(), nullptr));
  DWORD needed = 0;
  DWORD returned = 0;
  EnumFormsW(printer.get(), 1, nullptr, 0, &needed, &returned);
  std::vector<BYTE> buffer(needed);
  EXPECT_TRUE(EnumFormsW(printer.get(), 1, buffer.data(), needed, &needed, &returned));
  for (DWORD i = 0; i < returned; ++i) {
    FORM_INFO_1W form;
    std::memcpy(&form, buffer.data() + i * sizeof form, sizeof form);
    if (form.Flags == FORM_USER && form.pName == name) return form.Size.cx;
  }
  return 0;
}

// A script that ends at a question of the user-size page (whose changes
// reach the print server at once) leaves the stored forms alone; "y" is a
// yes.
TEST_P(PrintingPreferences, TheEndOfTheInputAnswersAQuestionWithItsSafeChoice) {
  const std::string keepMe = "page 2\nclick 1174\ntype 1174 Keep Me\n";
  ASSERT_EQ(Run(keepMe + "type 1176 100\ntype 1180 200\nclick 1186\nok\n"), 0) << out_.str();
  ASSERT_EQ(UserFormWidth(u"Keep Me"), 100000);

  ASSERT_EQ(Run(keepMe + "type 1176 210\ntype 1180 297\nclick 1186\n"), 0);
  EXPECT_NE(out_.str().find("(end of input: no)"), std::string::npos) << out_.str();
  EXPECT_EQ(UserFormWidth(u"Keep Me"), 100000);
  ASSERT_EQ(Run("page 2\nselect 1172 1\nclick 1187\n"), 0);
  EXPECT_EQ(UserFormWidth(u"Keep Me"), 100000);

  ASSERT_EQ(Run("page 2\nselect 1172 1\nclick 1187\ny\ncancel\n"), 0);
  EXPECT_EQ(UserFormWidth(u"Keep Me"), 0);
}

TEST_P(PrintingPreferences, WrongItemsValuesAndPrintersAreSaid) {
  ASSERT_EQ(Run("set 40 On\nset 11 Sideways\nset 1 0\nset\nset 11\nfly\ncancel\n"), 0);
  EXPECT_NE(out_.str().find("no item 40"), std::string::npos);
  EXPECT_EQ(out_.str().find("no item \n"), std::string::npos) << out_.str();
  EXPECT_EQ(out_.str().find("has no value ''"), std::string::npos) << out_.str();
  size_t usages = 0;
  for (size_t at = out_.str().find("usage: set N VALUE"); at != std::string::npos;
       at = out_.str().find("usage: set N VALUE", at + 1)) {
    ++usages;
  }
  EXPECT_EQ(usages, 2u) << out_.str();
  EXPECT_NE(out_.str().find("item 11 has no value 'Sideways'"), std::string::npos);
  EXPECT_NE(out_.str().find("item 1 has no value '0'"), std::string::npos);
  EXPECT_NE(out_.str().find("unknown command 'fly'"), std::string::npos);

  std::istringstream in("ok\n");
  EXPECT_EQ(RunPrintingPreferences({"--printer", "Nobody", "--plugin", BuiltFile(GetParam().file)}, in, out_, err_), 1);
  EXPECT_NE(err_.str().find("no printer named 'Nobody' on the machine; a printer is added by the installer"),
            std::string::npos);
  EXPECT_EQ(RunPrintingPreferences({"--plugin", BuiltFile(GetParam().file)}, in, out_, err_), 2);
  for (const char* path : {"--root", "--plugin"}) {
    err_.str("");
    EXPECT_EQ(RunPrintingPreferences({"--printer", "X", "--plugin", BuiltFile(GetParam().file), path, ""}, in, out_,
                                     err_),
              2);
    EXPECT_EQ(err_.str(), "printing-preferences: wrong value '' for " + std::string(path) +
                              ": an empty path names nothing (see --help)\n");
  }
}

// A value is named first: "4" pages per sheet is 4, not the list's fifth
// value; "#P" takes the value at position P of the list, counted from 0.
TEST_P(PrintingPreferences, AValueIsItsNameAndAPositionIsWrittenWithAHash) {
  struct Case {
    const char* line;
    const char* said;
  };
  const Case cases[] = {
      {"set 7 4", "~ 7. Pages per Sheet: 4  ("},
      {"set 7 16", "~ 7. Pages per Sheet: 16  ("},
      {"set 7 #2", "~ 7. Pages per Sheet: 4  ("},
      {"set 7 #5", "~ 7. Pages per Sheet: 16  ("},
      {"set 4 #1", "~ 4. Paper Size: A5  ("},
      {"set 4 envelope #10", "~ 4. Paper Size: Envelope #10  ("},
      {"set 11 #1", "~ 11. Rotate by 180 degree: On  ("},
      {"set 1 12", "~ 1. Copy Count: 12 [collate off]"},
      {"set 7 #6", "item 7 has no value '#6'"},
      {"set 7 #-1", "item 7 has no value '#-1'"},
      {"set 7 #", "item 7 has no value '#'"},
      {"set 7 3", "item 7 has no value '3'"},
      {"set 11 1", "item 11 has no value '1'"},
      {"set 1 #2", "item 1 has no value '#2'"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Run(std::string(c.line) + "\ncancel\n"), 0) << c.line;
    EXPECT_NE(out_.str().find(c.said), std::string::npos) << c.line << "\n" << out_.str();
  }
}

INSTANTIATE_TEST_SUITE_P(BothBuilds, PrintingPreferences,
                         ::testing::Values(UiPlugin{"D4710LW_PUI.dll", u"D4710LW_SMD.DAT"},
                                           UiPlugin{"D4710LWN_PUI.dll", u"D4710LWN_SMD.DAT"}),
                         [](const auto& info) { return info.index == 0 ? "Usb" : "Network"; });

// The sample printed by the USB build's render plug-in, decoded.
std::vector<DecodedJbig> PrintSample(const fs::path& output, const std::vector<std::string>& extra) {
  std::vector<std::string> args = {"--plugin", BuiltFile("D4710LW_DRV.dll")};
  args.insert(args.end(), extra.begin(), extra.end());
  args.insert(args.end(), {std::string(D47_SOURCE_DIR) + "/tests/fixtures/sample.pdf", "-o", output.string()});
  std::ostringstream out, err;
  EXPECT_EQ(RunPrintDocument(args, out, err, nullptr), 0) << err.str();
  std::ifstream in(output, std::ios::binary);
  std::vector<uint8_t> stream{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return DecodePages(ParseJobStream(stream).records);
}

// Stores the printer's preferences as the script sets them.
void SetPreferences(const std::string& commands) {
  std::istringstream script(commands);
  std::ostringstream out, err;
  ASSERT_EQ(RunPrintingPreferences({"--printer", "D4710LW", "--plugin", BuiltFile("D4710LW_PUI.dll")}, script, out,
                                   err),
            0)
      << err.str();
}

// Each page of `turned` is the same page of `plain` turned by half a turn,
// pixel for pixel, and none is blank.
void ExpectEachPageTurnedByHalf(const std::vector<DecodedJbig>& plain, const std::vector<DecodedJbig>& turned) {
  ASSERT_EQ(plain.size(), turned.size());
  ASSERT_FALSE(plain.empty());
  for (size_t n = 0; n < plain.size(); ++n) {
    ASSERT_TRUE(plain[n].ok && turned[n].ok);
    const BilevelImage& a = plain[n].image;
    const BilevelImage& b = turned[n].image;
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    size_t differing = 0, black = 0;
    for (unsigned long y = 0; y < a.height; ++y)
      for (unsigned long x = 0; x < a.width; ++x) {
        black += a.Black(x, y);
        differing += a.Black(x, y) != b.Black(a.width - 1 - x, a.height - 1 - y);
      }
    EXPECT_GT(black, 0u) << "page " << n + 1;
    EXPECT_EQ(differing, 0u) << "page " << n + 1;
  }
}

// The sample printed with "Rotate by 180 degree" On is the default print
// turned by half a turn, pixel for pixel.
TEST(PrintingPreferencesPrint, TheRotationReachesThePrintedPage) {
  ScopedMachineRoot root;
  ASSERT_TRUE(SpoolerAddPrinter({u"D4710LW", u"D4710LW", u"USB001", 0, {}}));
  auto print = [&](const std::vector<std::string>& extra, const char* name) {
    return PrintSample(root.path() / name, extra);
  };
  const std::vector<DecodedJbig> plain = print({}, "plain.prn");
  SetPreferences("set 11 On\nok\n");
  ExpectEachPageTurnedByHalf(plain, print({"--printer", "D4710LW"}, "turned.prn"));
}

// A landscape job of two pages per sheet is turned by half a turn once for
// the whole job: both of the sample's pages come out turned, the second as
// the first, not turned back.
TEST(PrintingPreferencesPrint, TwoUpLandscapePagesAllComeOutTurnedOnce) {
  ScopedMachineRoot root;
  ASSERT_TRUE(SpoolerAddPrinter({u"D4710LW", u"D4710LW", u"USB001", 0, {}}));
  SetPreferences("set 0 Landscape\nok\n");
  const std::vector<DecodedJbig> plain = PrintSample(root.path() / "plain.prn", {"--printer", "D4710LW"});
  ASSERT_EQ(plain.size(), 2u);
  SetPreferences("set 7 2\nok\n");
  ExpectEachPageTurnedByHalf(plain, PrintSample(root.path() / "two-up.prn", {"--printer", "D4710LW"}));
}

// Where the pixels of a set lie: their middle, and the slope of their long
// axis in degrees, rising to the right (the page's rows count downward).
struct InkSpread {
  size_t count = 0;
  double x = 0, y = 0, xx = 0, yy = 0, xy = 0;
  void Add(double px, double py) {
    ++count;
    x += px;
    y += py;
    xx += px * px;
    yy += py * py;
    xy += px * py;
  }
  double MeanX() const { return x / count; }
  double MeanY() const { return y / count; }
  double RiseDegrees() const {
    const double vxx = xx / count - MeanX() * MeanX(), vyy = yy / count - MeanY() * MeanY();
    const double vxy = xy / count - MeanX() * MeanY();
    return -0.5 * std::atan2(2 * vxy, vxx - vyy) * 180 / std::numbers::pi;
  }
};

// The README's watermark: set on the shown watermark group of "Other
// Settings", written by the dialog's OK, stored with the preferences, and
// laid over every printed page without taking any of the page's ink away.
TEST(PrintingPreferencesPrint, AWatermarkSetOnThePagesLiesOverThePrintedPages) {
  ScopedMachineRoot root;
  ASSERT_TRUE(SpoolerAddPrinter({u"D4710LW", u"D4710LW", u"USB001", 0, {}}));
  ASSERT_TRUE(MapOrCreateWindowsFolder(u"C:\\Program Files (x86)\\VK\\D4710LW").has_value());
  auto print = [&](const std::vector<std::string>& extra, const char* name) {
    return PrintSample(root.path() / name, extra);
  };
  const std::vector<DecodedJbig> plain = print({"--printer", "D4710LW"}, "plain.prn");

  const fs::path preview = root.path() / "preview.ppm";
  std::istringstream script("page 3\ncheck 1157\nclick 1158\ntype 1297 Draft\ndraw 1294 " + preview.string() +
                            "\nenter\nok\n");
  std::ostringstream out, err;
  ASSERT_EQ(RunPrintingPreferences(
                {"--printer", "D4710LW", "--plugin", BuiltFile("D4710LW_PUI.dll"), "--show-hidden"}, script, out, err),
            0)
      << err.str();
  EXPECT_TRUE(fs::exists(preview)) << out.str();
  const OEMDEV record = OEMDEV::Decode(SplitStoredDevmode(SpoolerFindPrinter(u"D4710LW")->devMode)->privateDM);
  EXPECT_EQ(record.wm.printing, 1);
  EXPECT_EQ(std::u16string(record.wm.text.data()), u"Draft");

  const std::vector<DecodedJbig> marked = print({"--printer", "D4710LW"}, "marked.prn");
  ASSERT_EQ(plain.size(), marked.size());
  ASSERT_FALSE(plain.empty());
  for (size_t n = 0; n < plain.size(); ++n) {
    ASSERT_TRUE(plain[n].ok && marked[n].ok);
    const BilevelImage& a = plain[n].image;
    const BilevelImage& b = marked[n].image;
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    size_t lost = 0;
    InkSpread added;
    for (unsigned long y = 0; y < a.height; ++y)
      for (unsigned long x = 0; x < a.width; ++x) {
        lost += a.Black(x, y) && !b.Black(x, y);
        if (!a.Black(x, y) && b.Black(x, y)) added.Add(x, y);
      }
    EXPECT_EQ(lost, 0u) << "page " << n + 1;
    // "Draft" at the default 55 degrees, its box's top centre at the A4
    // file's origin (2386, 3436): the ink's middle lies half the font's
    // height of 390 below that, along the text's downward side,
    // (2386 + 195 sin 55, 3436 + 195 cos 55) = (2546, 3548), and its long
    // axis rises to the right at 55 degrees.
    EXPECT_GT(added.count, 1000u) << "page " << n + 1;
    EXPECT_NEAR(added.MeanX(), 2546, 60) << "page " << n + 1;
    EXPECT_NEAR(added.MeanY(), 3548, 60) << "page " << n + 1;
    EXPECT_NEAR(added.RiseDegrees(), 55, 5) << "page " << n + 1;
  }

  // Reopened, the text emptied and OK pressed: the files are written, the
  // question to switch the watermark off is answered No and the dialog is
  // cancelled. The watermark stays "Draft", and so does every printed page,
  // pixel for pixel; no new file is left in the data folder.
  auto dataFolderNames = [&] {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(root.path() / "C/Program Files (x86)/VK/D4710LW"))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  const std::vector<std::string> names = dataFolderNames();
  std::istringstream emptied("page 3\nclick 1158\ntype 1297 \"\"\nenter\nn\nescape\nok\n");
  out.str("");
  ASSERT_EQ(RunPrintingPreferences(
                {"--printer", "D4710LW", "--plugin", BuiltFile("D4710LW_PUI.dll"), "--show-hidden"}, emptied, out, err),
            0)
      << err.str();
  EXPECT_NE(out.str().find("| You did not select the text or the file for a watermark."), std::string::npos)
      << out.str();
  const OEMDEV kept = OEMDEV::Decode(SplitStoredDevmode(SpoolerFindPrinter(u"D4710LW")->devMode)->privateDM);
  EXPECT_EQ(kept.wm.printing, 1);
  EXPECT_EQ(std::u16string(kept.wm.text.data()), u"Draft");
  EXPECT_EQ(dataFolderNames(), names);
  const std::vector<DecodedJbig> again = print({"--printer", "D4710LW"}, "again.prn");
  ASSERT_EQ(again.size(), marked.size());
  for (size_t n = 0; n < marked.size(); ++n) {
    ASSERT_TRUE(again[n].ok);
    const BilevelImage& a = marked[n].image;
    const BilevelImage& b = again[n].image;
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    size_t differing = 0;
    for (unsigned long y = 0; y < a.height; ++y)
      for (unsigned long x = 0; x < a.width; ++x) differing += a.Black(x, y) != b.Black(x, y);
    EXPECT_EQ(differing, 0u) << "page " << n + 1;
  }
}

}  // namespace
