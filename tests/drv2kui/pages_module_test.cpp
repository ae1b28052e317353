// The pages of each built plug-in module: what the network build changes
// on them, and the watermark files its dialog writes.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/oemdev_settings.h"
#include "platform/ui/sim/input.h"
#include "platform/ui/sim/scripted_host.h"
#include "platform/ui/sim/testing.h"
#include "platform/unidrv/sim/plugin_pages.h"
#include "platform/win/memory.h"
#include "platform/win/profile.h"
#include "tests/drv2kui/support/ui_builds.h"
#include "tests/drv2kui/watermark/support/watermark_folder.h"

namespace {

struct PagesCase {
  UiBuild build;
  const char16_t* aboutModel;
  const char16_t* defaultPort;
  LONG mmRadioLeft;  // pixels: 124 or 132 dialog units
  bool emptyStatic1225;
};

class PagesModule : public ::testing::TestWithParam<PagesCase> {
 protected:
  void SetUp() override {
    ResetUiForTesting();
    host_ = LoadUiPlugin(GetParam().build);
    ASSERT_NE(nullptr, host_);
    // The pages see this record only as bytes, so the defaults are encoded first and the header is
    // then set on the encoded copy.
    OEMDEV record;
    SetFactoryDefaults(record);
    privateDM_ = record.Encode();
    SetOEMDevHeader(privateDM_);
    publicDM_.dmPaperSize = DMPAPER_A4;
    heap_ = HeapCreate(0, 0, 0);
    // Holds bare pointers into printerName_, publicDM_ and privateDM_, so none of them may be
    // resized or replaced while a sheet is open. The printer handle stays null.
    param_ = {sizeof param_, nullptr, nullptr, printerName_.data(), nullptr, heap_, &publicDM_, privateDM_.data(),
              nullptr, 0, nullptr};
  }
  void TearDown() override {
    HeapDestroy(heap_);
    ResetUiForTesting();
  }
  // Picks one of the module's two entry points and starts it on the shared param_. A sheet that
  // fails to open comes back null with the reason logged, so callers assert before they use a
  // page.
  std::unique_ptr<PluginPages> Open(bool document) {
    IPrintOemUI* plugin = host_->Plugin();
    std::string error;
    auto sheet = PluginPages::Open(
        [plugin, document](PPROPSHEETUI_INFO info, LPARAM lParam) {
          return document ? plugin->DocumentPropertySheets(info, lParam) : plugin->DevicePropertySheets(info, lParam);
        },
        &param_, &error);
    EXPECT_TRUE(sheet) << error;
    return sheet;
  }

  // Declared first so that it is destroyed last, after the module loaded in SetUp has gone.
  WaterMarkMachine machine_;
  std::unique_ptr<UiPluginHost> host_;
  HANDLE heap_ = nullptr;
  DEVMODEW publicDM_{};
  std::vector<BYTE> privateDM_;
  std::u16string printerName_ = u"Office";
  OEMUIPSPARAM param_{};
};

TEST_P(PagesModule, TheBuildNamesItsModelPortAndPlaces) {
  auto device = Open(false);
  ASSERT_TRUE(device);
  EXPECT_EQ(device->Page(0).GetDlgItemTextW(1222), GetParam().aboutModel);
  EXPECT_EQ(device->Page(0).GetDlgItem(1225) != nullptr, GetParam().emptyStatic1225);
  // No printer handle: the port cannot be read.
  WCHAR port[32] = {};
  // The path is built from the case's own settingsFile, so each module is checked against its own
  // file; the default "-" tells a missing key from an empty value.
  const std::u16string settings = std::u16string(kDataFolder) + u"\\" + GetParam().build.settingsFile;
  GetPrivateProfileStringW(u"DRVSPA", u"zPort", u"-", port, 32, settings.c_str());
  EXPECT_EQ(std::u16string(port), GetParam().defaultPort);
  GetPrivateProfileStringW(u"DRVDRV", u"MDL", u"-", port, 32, settings.c_str());
  EXPECT_EQ(std::u16string(port), u"Office");

  auto document = Open(true);
  ASSERT_TRUE(document);
  RECT mm{};
  ASSERT_TRUE(GetWindowRect(GetDlgItem(document->Page(0).GetSafeHwnd(), 1184), &mm));
  EXPECT_EQ(mm.left, GetParam().mmRadioLeft);
}

// The radio's left edge follows from 1.5 pixels to a dialog unit: 124 * 1.5 = 186 and 132 * 1.5 =
// 198. The name generator goes by position, so the USB case has to stay first.
INSTANTIATE_TEST_SUITE_P(BothBuilds, PagesModule,
                         ::testing::Values(PagesCase{kUsbUiBuild, u"D4710LW USB", u"USB001", 186, false},
                                           PagesCase{kNetworkUiBuild, u"D4710LW NET", u"192.0.2.1", 198, true}),
                         [](const auto& info) { return info.index == 0 ? "Usb" : "Network"; });

// The network build's OK writes the sixteen 600-dpi files and leaves a
// Bank file that the USB build wrote alone.
TEST(NetworkPagesModule, OkWritesTheSixteenFilesOnly) {
  WaterMarkMachine machine;
  ResetUiForTesting();
  ScriptedHost host;
  ScopedUiHost scoped(host);
  auto plugin = LoadUiPlugin(kNetworkUiBuild);
  ASSERT_NE(plugin, nullptr);
  const std::string bank = "kept";
  // Planted before the dialog runs, with contents that are no bitmap, so that a rewrite would show
  // in the bytes.
  ASSERT_TRUE(WriteFileAtomically(*MapWindowsPath(WaterMarkPath(u"WaterMarkVBank.bmp")), bank));
  OEMDEV record;
  SetFactoryDefaults(record);
  record.wm.printing = 1;
  std::vector<BYTE> privateDM = record.Encode();
  SetOEMDevHeader(privateDM);
  DEVMODEW publicDM{};
  std::u16string name = u"Office";
  HANDLE heap = HeapCreate(0, 0, 0);
  OEMUIPSPARAM param{sizeof param, nullptr, nullptr, name.data(), nullptr, heap, &publicDM, privateDM.data(),
                     nullptr, 0, nullptr};
  IPrintOemUI* ui = plugin->Plugin();
  std::string error;
  auto sheet = PluginPages::Open(
      [ui](PPROPSHEETUI_INFO info, LPARAM lParam) { return ui->DocumentPropertySheets(info, lParam); }, &param,
      &error);
  ASSERT_TRUE(sheet) << error;
  CDialog& page = sheet->Page(1);
  // The template hides 1158 and a click on a hidden control is refused, so it is shown first.
  page.GetDlgItem(1158)->ShowWindow(SW_SHOW);
  // Queued ahead of the click because the dialog is modal: the click returns only after the script
  // has pressed Enter, which stands for OK.
  host.modalScripts.push_back([](CDialog& dialog) { PressEnter(dialog); });
  ASSERT_EQ(ClickControl(page, 1158), InputResult::Done);
  const auto names = DataFolderNames();
  // Sixteen files written plus the planted Bank file make 17; one file too many would give 18.
  EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& n) { return n.starts_with("WaterMark"); }),
            17);
  EXPECT_EQ(WaterMarkBytes(u"WaterMarkVBank.bmp"), bank);
  EXPECT_TRUE(WaterMarkBytes(u"WaterMarkHLETTER.bmp").has_value());
  EXPECT_FALSE(WaterMarkBytes(u"WaterMarkA4_1200.bmp").has_value());
  // Closed by hand, since the local sheet would otherwise outlive the heap its parameter block
  // names.
  sheet.reset();
  HeapDestroy(heap);
  ResetUiForTesting();
}

}  // namespace
