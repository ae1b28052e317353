// The UI plug-in's answers to the private-DEVMODE requests, through the
// built modules of both builds: where they differ from the render
// plug-in's, and the public DEVMODE that a convert keeps consistent.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/oemdev.h"
#include "common/oemdev_settings.h"
#include "common/text_units.h"
#include "platform/spooler/sim/spooler_admin.h"
#include "platform/spooler/winspool.h"
#include "platform/win/profile.h"
#include "platform/win/sim/machine.h"
#include "tests/common/support/oemdev_fields.h"
#include "tests/common/support/text_machine.h"
#include "tests/drv2kui/support/ui_builds.h"

namespace {

// Out records are filled with this byte before a request, so a two-byte field that reads 0x5A5A
// afterwards was not written.
constexpr BYTE kHostFill = 0x5A;

// Sends DevMode requests to a freshly loaded plug-in and looks at both halves of the answer: the
// private record, decoded from a byte vector, and the public DEVMODEs. Those two are members
// shared by all requests of a test, so a test that compares them has to set them again before each
// request. server_ is a handle to the local print server, where the forms are added.
class UiDevMode : public ::testing::TestWithParam<UiBuild> {
 protected:
  void SetUp() override {
    host_ = LoadUiPlugin(GetParam());
    ASSERT_NE(nullptr, host_);
    ASSERT_TRUE(OpenPrinterW(nullptr, &server_, nullptr));
  }
  void TearDown() override { ClosePrinter(server_); }

  // Form sizes are in thousandths of a millimetre, so 85600 by 54000 is 85.6 mm by 54 mm. The
  // printable area is set to the whole form.
  void AddForm(std::u16string name, LONG cx, LONG cy) {
    FORM_INFO_1W form{FORM_USER, name.data(), {cx, cy}, {0, 0, cx, cy}};
    ASSERT_TRUE(AddFormW(server_, 1, reinterpret_cast<LPBYTE>(&form)));
  }

  // A null vector is passed on as a null record. The size given is OEMDEV_BUILD_SIZE whatever the
  // vectors hold, so each vector passed must be at least that long. The public DEVMODEs go along
  // with every request.
  HRESULT Request(DWORD mode, std::vector<BYTE>* in, std::vector<BYTE>* out, HANDLE printer) {
    OEMDMPARAM p{};
    p.cbSize = sizeof p;
    p.hPrinter = printer;
    p.pPublicDMIn = &publicIn_;
    p.pPublicDMOut = &publicOut_;
    p.pOEMDMIn = in != nullptr ? in->data() : nullptr;
    p.pOEMDMOut = out != nullptr ? out->data() : nullptr;
    p.cbBufSize = OEMDEV_BUILD_SIZE;
    return host_->Plugin()->DevMode(mode, &p);
  }

  ScopedMachineRoot root_;
  std::unique_ptr<UiPluginHost> host_;
  HANDLE server_ = nullptr;
  DEVMODEW publicIn_{};
  DEVMODEW publicOut_{};
};

TEST_P(UiDevMode, DefaultPlacesTheWatermarkAtZeroAndLeavesHighPrecision) {
  AddForm(u"Card", 85600, 54000);
  // The user-defined-size text comes from the configured language's file.
  ASSERT_TRUE(MapOrCreateWindowsFolder(u"C:\\Program Files (x86)\\VK\\D4710LW").has_value());
  ASSERT_TRUE(WritePrivateProfileStringW(u"DRVDRV", u"LANGUAGE", u"2",
                                         (std::u16string(kDataFolder) + GetParam().settingsFile).c_str()));
  WriteUtf16File(std::u16string(kDriverFilesFolder) + GetParam().englishTextFile,
                 u"[SETDRV]\r\nPAPER_USERDEFINED=Own size\r\n");
  // Both start at 1, so the zeros at the end prove that the defaults clear collation in the
  // incoming and the outgoing DEVMODE.
  publicIn_.dmCollate = publicOut_.dmCollate = 1;
  std::vector<BYTE> out(OEMDEV_BUILD_SIZE, kHostFill);

  ASSERT_EQ(S_OK, Request(OEMDM_DEFAULT, nullptr, &out, server_));
  const OEMDEV r = OEMDEV::Decode(out);
  EXPECT_EQ(r.dmExtraHdr.dwSize, 2392u);
  EXPECT_EQ(r.dmExtraHdr.dwSignature, 0x4D534654u);
  EXPECT_EQ(r.wm.placement, 0);
  EXPECT_EQ(r.lh.placement, 1);
  // Two untouched fill bytes: the UI plug-in leaves this field as the host had it.
  EXPECT_EQ(r.HighPrecision, 0x5A5A);
  EXPECT_EQ(r.Brightness, 3);
  EXPECT_EQ(r.Collate, 0);
  EXPECT_EQ(FieldText(r.lh.text), GetParam().letterheadText);
  EXPECT_EQ(r.user.last, 1);
  EXPECT_EQ(FieldText(r.userSize[0].name), u"Card");
  // The record keeps tenths of a millimetre: the form's 85600 becomes 856. Entry 0 is the added
  // form, entry 5 the user-defined size with its text from the file.
  EXPECT_EQ(r.userSize[0].width, 856);
  EXPECT_EQ(FieldText(r.userSize[5].name), u"Own size");
  EXPECT_EQ(FieldText(r.user.name), u"Own size");
  EXPECT_EQ(publicIn_.dmCollate, 0);
  EXPECT_EQ(publicOut_.dmCollate, 0);
}

TEST_P(UiDevMode, DefaultCopiesEverySetFieldButHighPrecision) {
  // The second round swaps the fills, so a field that is set to a constant cannot pass in both.
  for (auto [inFill, outFill] : {std::pair<BYTE, BYTE>{0x11, 0x22}, {0x22, 0x11}}) {
    std::vector<BYTE> in(OEMDEV_BUILD_SIZE, inFill);
    SetOEMDevHeader(in);
    std::vector<BYTE> out(OEMDEV_BUILD_SIZE, outFill);
    ASSERT_EQ(S_OK, Request(OEMDM_DEFAULT, &in, &out, server_));
    for (const FieldRow& row : OemDevFieldRows()) {
      // Clamped fields are left out because they need not keep the incoming fill, and so is the
      // header, which SetOEMDevHeader has stamped. Text fields are compared without their last
      // UTF-16 unit.
      if (row.takeIn == TakeIn::Clamped || row.x64 < sizeof(OEM_DMEXTRAHEADER)) continue;
      const size_t compared = row.takeIn == TakeIn::Text ? row.width - 2 : row.width;
      // A field that is not copied has to keep the fill of the outgoing record.
      const BYTE expected = row.copied && row.name != "HighPrecision" ? inFill : outFill;
      for (size_t i = 0; i < compared; ++i) ASSERT_EQ(out[row.x64 + i], expected) << row.name << " byte " << i;
    }
  }
}

TEST_P(UiDevMode, ConvertKeepsThePublicPaperSizeConsistent) {
  AddForm(u"Card", 85600, 54000);
  std::vector<BYTE> in(OEMDEV_BUILD_SIZE, 0);
  SetOEMDevHeader(in);
  std::vector<BYTE> out = in;
  // The user form's code fills the paper table on the first defaults.
  ASSERT_EQ(S_OK, Request(OEMDM_DEFAULT, nullptr, &out, server_));
  struct Case {
    SHORT code, width, length;
    SHORT expectedWidth, expectedLength;
  };
  // Widths and lengths are in tenths of a millimetre. The code decides and the size follows: code
  // 9 with 2000 by 2970 comes out as 2100 by 2970, and code 126 with no size at all gets 16K's
  // 1950 by 2700. The user form's 856 by 540 is the 85600 by 54000 added above, divided by 100.
  const Case cases[] = {
      {9, 2000, 2970, 2100, 2970},   // A4 with a wrong width
      {256, 2100, 2970, 1950, 2700}, // 16K, the table's first entry of that code
      {126, 0, 0, 1950, 2700},       // 16K's alias
      {376, 2100, 2970, 856, 540},   // the first user form
      {5, 2159, 3556, 2159, 3556},   // Legal: not in the table, keeps its size
      {1, 2159, 2794, 2159, 2794},   // Letter, already right
  };
  for (DWORD mode : {OEMDM_CONVERT, OEMDM_MERGE}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " code " << c.code);
      publicIn_ = {};
      publicIn_.dmPaperSize = c.code;
      publicIn_.dmPaperWidth = c.width;
      publicIn_.dmPaperLength = c.length;
      publicIn_.dmCopies = 7;
      // Cleared each round, so the code and the 7 copies found in it can only have come from
      // publicIn_ in this request.
      publicOut_ = {};
      ASSERT_EQ(S_OK, Request(mode, &in, &out, server_));
      EXPECT_EQ(publicOut_.dmPaperSize, c.code);
      EXPECT_EQ(publicOut_.dmCopies, 7);
      EXPECT_EQ(publicOut_.dmPaperWidth, c.expectedWidth);
      EXPECT_EQ(publicOut_.dmPaperLength, c.expectedLength);
    }
  }
}

TEST_P(UiDevMode, ForeignRecordTakesTheFormsOfThePrinterTheTextFilesName) {
  AddForm(u"Card", 85600, 54000);
  // The round without the printer has to run first, because the printer added in the second stays
  // on the machine.
  for (bool printerPresent : {false, true}) {
    SCOPED_TRACE(printerPresent ? "printer D4710LW present" : "no printer D4710LW");
    if (printerPresent) {
      ASSERT_TRUE(SpoolerAddPrinter({u"D4710LW", u"D4710LW", u"USB001", 0, {}}));
    }
    // No header is stamped on the zeroed record, so the plug-in does not take it as its own and
    // the result is built from defaults, such as Brightness 3.
    std::vector<BYTE> in(OEMDEV_BUILD_SIZE, 0);
    std::vector<BYTE> out(OEMDEV_BUILD_SIZE, kHostFill);
    // The host's handle is not the one the forms come through.
    ASSERT_EQ(S_OK, Request(OEMDM_CONVERT, &in, &out, nullptr));
    const OEMDEV r = OEMDEV::Decode(out);
    EXPECT_EQ(r.dmExtraHdr.dwSignature, 0x4D534654u);
    EXPECT_EQ(r.Brightness, 3);
    EXPECT_EQ(r.wm.placement, 0);
    EXPECT_EQ(r.HighPrecision, 0x5A5A);
    EXPECT_EQ(r.user.last, printerPresent ? 1 : 0);
    EXPECT_EQ(FieldText(r.userSize[0].name) == u"Card", printerPresent);
    // This test writes no text file, so the entry carries the built-in text.
    EXPECT_EQ(FieldText(r.userSize[5].name), u"User Defined Size");
  }
}

TEST_P(UiDevMode, ThePrinterNameComesFromTheLanguagesTextFile) {
  AddForm(u"Card", 85600, 54000);
  // No printer is called D4710LW here, so the form can be found only through the name the text
  // file gives.
  ASSERT_TRUE(SpoolerAddPrinter({u"Office", u"D4710LW", u"USB001", 0, {}}));
  ASSERT_TRUE(MapOrCreateWindowsFolder(u"C:\\Program Files (x86)\\VK\\D4710LW").has_value());
  ASSERT_TRUE(WritePrivateProfileStringW(u"DRVDRV", u"LANGUAGE", u"2",
                                         (std::u16string(kDataFolder) + GetParam().settingsFile).c_str()));
  WriteUtf16File(std::u16string(kDriverFilesFolder) + GetParam().englishTextFile, u"[COMMON]\r\nPRINTER_NAME=Office\r\n");
  std::vector<BYTE> out(OEMDEV_BUILD_SIZE, 0);
  // The defaults read the text file; the convert's defaults then open the
  // printer it names.
  ASSERT_EQ(S_OK, Request(OEMDM_DEFAULT, nullptr, &out, server_));
  std::vector<BYTE> foreign(OEMDEV_BUILD_SIZE, 0);
  // The null handle rules out server_ as the source of the form.
  ASSERT_EQ(S_OK, Request(OEMDM_CONVERT, &foreign, &out, nullptr));
  EXPECT_EQ(OEMDEV::Decode(out).user.last, 1);
}

TEST_P(UiDevMode, MergeStampsTheHeaderEvenWithoutAnIncomingRecord) {
  for (DWORD mode : {OEMDM_CONVERT, OEMDM_MERGE}) {
    std::vector<BYTE> out(OEMDEV_BUILD_SIZE, 0);
    ASSERT_EQ(S_OK, Request(mode, nullptr, &out, server_));
    // Without an incoming record a convert leaves the zeroed header alone, while a merge still
    // writes the signature.
    EXPECT_EQ(OEMDEV::Decode(out).dmExtraHdr.dwSignature, mode == OEMDM_MERGE ? 0x4D534654u : 0u) << mode;
  }
}

TEST_P(UiDevMode, UnknownModeOrNoBlockIsRefused) {
  SetLastError(0);
  EXPECT_EQ(E_FAIL, Request(5, nullptr, nullptr, nullptr));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
  // OEMDM_SIZE is a mode the plug-in knows, so the failure is due to the missing block.
  EXPECT_EQ(E_FAIL, host_->Plugin()->DevMode(OEMDM_SIZE, nullptr));
}

INSTANTIATE_TEST_SUITE_P(BothBuilds, UiDevMode, ::testing::Values(kUsbUiBuild, kNetworkUiBuild),
                         [](const auto& info) { return info.index == 0 ? "Usb" : "Network"; });

}  // namespace
