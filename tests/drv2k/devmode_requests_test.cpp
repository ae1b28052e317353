/*
 * Sends the private DEVMODE requests (size, default, convert and merge) through DevMode, and calls
 * some of the routines behind them directly. Records travel as little-endian bytes: OurRecord
 * encodes one with a valid header, a test damages single fields with PutLe, Buffer copies the
 * bytes to the heap, and Param wraps the pointers for the call. The result is decoded again or
 * compared byte by byte. A record's own size field is only a claim, so many cases set it against
 * the size of the buffer that really holds it.
 */
#include "drv2k/com/devmode_requests.h"
#include "drv2k/flow/test_reset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "common/le_bytes.h"
#include "common/oemdev.h"
#include "common/oemdev_settings.h"
#include "common/paper_table.h"
#include "common/text_units.h"
#include "common/user_forms.h"
#include "platform/spooler/winspool.h"
#include "platform/win/debug.h"
#include "platform/win/profile.h"
#include "platform/win/sim/debug_capture.h"
#include "platform/win/sim/testing.h"
#include "tests/support/tested_build.h"

namespace {

// Records live in buffers of exactly their size, so that a read or write
// past them shows under the address sanitizer.
std::unique_ptr<BYTE[]> Buffer(const std::vector<BYTE>& bytes) {
  // A vector may keep spare capacity behind its last element, where a stray access could go
  // unnoticed; this allocation ends with the record.
  auto buffer = std::make_unique<BYTE[]>(bytes.size());
  std::copy(bytes.begin(), bytes.end(), buffer.get());
  return buffer;
}

std::vector<BYTE> Filled(size_t size, BYTE value) { return std::vector<BYTE>(size, value); }

// The change is made before encoding and the header is set afterwards, so a change cannot spoil
// the header; tests that need a bad one patch the bytes. HighPrecision is 1 because the
// conversion's factory value is 0, which lets a test tell a copied record from a default one.
std::vector<BYTE> OurRecord(void (*change)(OEMDEV&) = nullptr) {
  OEMDEV r;
  SetFactoryDefaults(r);
  r.HighPrecision = 1;
  if (change != nullptr) change(r);
  std::vector<BYTE> bytes = r.Encode();
  SetOEMDevHeader(bytes);
  return bytes;
}

class DevModeRequests : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetRenderStateForTests();
    ASSERT_TRUE(OpenPrinterW(nullptr, &printer_, nullptr));
  }
  void TearDown() override {
    ClosePrinter(printer_);
    ResetRenderStateForTests();
  }

  // The request has one size for both records, so cbBufSize speaks for the incoming and the
  // outgoing buffer alike.
  OEMDMPARAM Param(BYTE* in, BYTE* out, DWORD size) {
    OEMDMPARAM p{};
    p.cbSize = sizeof p;
    p.hPrinter = printer_;
    p.pPublicDMIn = &publicIn_;
    p.pPublicDMOut = &publicOut_;
    p.pOEMDMIn = in;
    p.pOEMDMOut = out;
    p.cbBufSize = size;
    return p;
  }

  ScopedMachineRoot root_;
  HANDLE printer_ = nullptr;
  DEVMODEW publicIn_{};
  DEVMODEW publicOut_{};
};

// The size request needs no buffers: it only puts the record size into cbBufSize.
TEST_F(DevModeRequests, SizeIsThisBuildsRecord) {
  OEMDMPARAM p = Param(nullptr, nullptr, 0);
  EXPECT_EQ(DevMode(kRenderDevMode, OEMDM_SIZE, &p), S_OK);
  EXPECT_EQ(p.cbBufSize, 2392u);
}

TEST_F(DevModeRequests, UnknownModeOrNoParameterBlockFails) {
  OEMDMPARAM p = Param(nullptr, nullptr, 0);
  // 5 and 0 are not valid modes, and the last case has a valid mode without a block. The capture
  // is made anew in each round, so the two lines counted belong to that call alone.
  for (auto [mode, param] : {std::pair<DWORD, POEMDMPARAM>{5, &p}, {0, &p}, {OEMDM_SIZE, nullptr}}) {
    DebugCapture capture;
    SetLastError(0);
    EXPECT_EQ(DevMode(kRenderDevMode, mode, param), E_FAIL);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[0], "ERROR OEMUNI:  DevMode() ERROR_INVALID_PARAMETER.\r\n");
    // Only the start of the line is compared, because the address printed after it differs from
    // run to run.
    EXPECT_EQ(capture.Lines()[1].rfind("OEMUNI:  \tdwMode = " + std::to_string(mode) + ", pOemDMParam = ", 0), 0u);
  }
}

TEST_F(DevModeRequests, DefaultWithoutIncomingRecordGivesFactoryDefaultsAndUserForms) {
  std::u16string name = u"Postcard";
  // Form sizes are in thousandths of a millimetre and the tables use tenths, so 100000 becomes a
  // width of 1000 and 148000 a length of 1480.
  FORM_INFO_1W form{FORM_USER, name.data(), {100000, 148000}, {0, 0, 100000, 148000}};
  ASSERT_TRUE(AddFormW(printer_, 1, reinterpret_cast<LPBYTE>(&form)));
  publicIn_.dmCollate = 1;
  publicOut_.dmCollate = 1;
  // The filler shows which fields the request leaves alone: a SHORT that is not written reads as
  // 0x5A5A.
  auto out = Buffer(Filled(OEMDEV_BUILD_SIZE, 0x5A));
  OEMDMPARAM p = Param(nullptr, out.get(), OEMDEV_BUILD_SIZE);

  DebugCapture capture;
  EXPECT_EQ(DevMode(kRenderDevMode, OEMDM_DEFAULT, &p), S_OK);
  // The message is evaluated only when the check fails, and then there is at least one line for
  // the index 0.
  EXPECT_TRUE(capture.Lines().empty()) << capture.Lines()[0];
  const std::vector<BYTE> bytes(out.get(), out.get() + OEMDEV_BUILD_SIZE);
  EXPECT_TRUE(IsKnownOemDev(bytes));
  const OEMDEV r = OEMDEV::Decode(bytes);
  EXPECT_EQ(r.Brightness, 3);
  EXPECT_EQ(r.ZoomRatio, 100);
  EXPECT_EQ(r.PaperType, 357);
  EXPECT_EQ(r.TopMargin, 5);
  EXPECT_EQ(FieldText(r.wm.text), u"Confidential");
  EXPECT_EQ(r.wm.fontsize, 72);
  EXPECT_EQ(r.wm.angle, 55);
  EXPECT_EQ(r.wm.fontcolor, 0x808080u);
  EXPECT_EQ(r.HighPrecision, 0x5A5A) << "the DEFAULT request leaves HighPrecision as the host's buffer holds it";
  EXPECT_EQ(r.user.last, 1);
  EXPECT_EQ(FieldText(r.userSize[0].name), u"Postcard");
  EXPECT_EQ(r.userSize[0].width, 1000);
  // The built-in entry holds the driver's own user-defined size, which starts out as A4, apart
  // from the forms read from the spooler.
  const USERSIZE& builtin = r.userSize[USERSIZE_BUILTIN];
  EXPECT_EQ((std::array<SHORT, 4>{builtin.index, builtin.unit, builtin.width, builtin.length}),
            (std::array<SHORT, 4>{5, 0, 2100, 2970}));
  EXPECT_EQ(FieldText(builtin.name), u"User Defined Size");
  EXPECT_EQ(publicIn_.dmCollate, 0);
  EXPECT_EQ(publicOut_.dmCollate, 0);
  EXPECT_EQ(PaperTable[USERFORM_FIRST].length, 1480);
}

TEST_F(DevModeRequests, DefaultWithIncomingRecordTakesTheCopySet) {
  // The percent signs would be altered if the text were ever used as a format string; it has to
  // arrive exactly as it was.
  auto in = Buffer(OurRecord([](OEMDEV& r) {
    SetFieldText(r.wm.text, u"50% off %s");
    r.Brightness = 1;
    r.ulHorzRes = 4800;
  }));
  auto out = Buffer(Filled(OEMDEV_BUILD_SIZE, 0));
  OEMDMPARAM p = Param(in.get(), out.get(), OEMDEV_BUILD_SIZE);
  EXPECT_EQ(DevMode(kRenderDevMode, OEMDM_DEFAULT, &p), S_OK);
  const OEMDEV r = OEMDEV::Decode(std::span<const BYTE>(out.get(), OEMDEV_BUILD_SIZE));
  EXPECT_EQ(FieldText(r.wm.text), u"50% off %s");
  EXPECT_EQ(r.Brightness, 1);
  // The outgoing buffer starts as zeroes, so this 1 can only come from the incoming record.
  EXPECT_EQ(r.HighPrecision, 1);
  EXPECT_EQ(r.ulHorzRes, 0u) << "device capabilities are not copied";
  EXPECT_EQ(r.dmExtraHdr.dwSize, OEMDEV_BUILD_SIZE);
}

TEST_F(DevModeRequests, DefaultWithoutOutgoingRecordOnlyWritesItsLine) {
  auto in = Buffer(OurRecord());
  OEMDMPARAM p = Param(in.get(), nullptr, OEMDEV_BUILD_SIZE);
  DebugCapture capture;
  EXPECT_EQ(DevMode(kRenderDevMode, OEMDM_DEFAULT, &p), S_OK);
  // Further lines may follow; only the first one is fixed by this test.
  ASSERT_GE(capture.Lines().size(), 1u);
  EXPECT_EQ(capture.Lines()[0], "OEMUNI:  pOemDMParam->pOEMDMOut is NULL. \r\n");
}

// An incoming record that says 2380 bytes gives 2380 bytes, whether the
// host's buffer holds only those or a whole 2392 bytes.
TEST_F(DevModeRequests, ConvertOfAShorterRecordCopiesItsBytesAndKeepsTheTail) {
  for (const DWORD held : {OEMDEV_SIZE_X86, OEMDEV_BUILD_SIZE}) {
    SCOPED_TRACE(held);
    std::vector<BYTE> inBytes = OurRecord([](OEMDEV& r) { r.Copies = 42; });
    // The first four bytes are the size field, so the record now claims 2380 bytes whatever the
    // buffer holds.
    PutLe<DWORD>(inBytes, 0, OEMDEV_SIZE_X86);
    inBytes.resize(held);
    std::fill(inBytes.begin() + OEMDEV_SIZE_X86, inBytes.end(), 0x5A);  // beyond what the record claims
    // The outgoing record's last 12 bytes: the watermark file name's
    // terminator (which stays), the rest of the watermark, the padding.
    std::vector<BYTE> outBytes = OurRecord();
    // Ten bytes and not twelve, because the first two of the last twelve are the terminator of the
    // file name and have to stay zero.
    std::fill(outBytes.end() - 10, outBytes.end(), 0xC3);
    auto in = Buffer(inBytes);
    auto out = Buffer(outBytes);
    OEMDMPARAM p = Param(in.get(), out.get(), OEMDEV_BUILD_SIZE);
    p.cbBufSize = held;
    for (DWORD mode : {OEMDM_CONVERT, OEMDM_MERGE}) {
      // The outgoing record is restored for each mode, or the merge would start from what the
      // conversion had already written.
      std::copy(outBytes.begin(), outBytes.end(), out.get());
      EXPECT_EQ(DevMode(kRenderDevMode, mode, &p), S_OK);
      const std::vector<BYTE> result(out.get(), out.get() + OEMDEV_BUILD_SIZE);
      EXPECT_EQ(GetLe<DWORD>(result, 0), OEMDEV_BUILD_SIZE);
      // The comparison starts after the 12-byte header, since the outgoing record keeps its own:
      // it still says 2392 while the incoming one says 2380.
      EXPECT_TRUE(std::equal(result.begin() + 12, result.begin() + OEMDEV_SIZE_X86, inBytes.begin() + 12));
      EXPECT_EQ(std::vector<BYTE>(result.end() - 12, result.end()), std::vector<BYTE>(outBytes.end() - 12, outBytes.end()));
      EXPECT_EQ(OEMDEV::Decode(result).Copies, 42);
    }
  }
}

TEST_F(DevModeRequests, ConvertNeverReadsBeyondTheHostsBuffers) {
  // Records claiming far more than they hold: nothing beyond the buffers is
  // touched (the sanitizer build checks), and both are read as far as held.
  std::vector<BYTE> inBytes = OurRecord([](OEMDEV& r) { r.Copies = 7; });
  PutLe<DWORD>(inBytes, 0, 0xFFFFFFFF);
  auto in = Buffer(inBytes);
  std::vector<BYTE> outBytes = OurRecord();
  PutLe<DWORD>(outBytes, 0, 0xFFFFFFFF);
  auto out = Buffer(outBytes);
  OEMDMPARAM p = Param(in.get(), out.get(), OEMDEV_BUILD_SIZE);
  EXPECT_EQ(DevMode(kRenderDevMode, OEMDM_CONVERT, &p), S_OK);
  EXPECT_EQ(OEMDEV::Decode(std::span<const BYTE>(out.get(), OEMDEV_BUILD_SIZE)).Copies, 7);
  // The false size in the outgoing record is replaced by the true one, so a later reader does not
  // meet the claim again.
  EXPECT_EQ(GetLe<DWORD>(std::span<const BYTE>(out.get(), 4), 0), OEMDEV_BUILD_SIZE);
}

TEST_F(DevModeRequests, ACopyTakesNoMoreThanThisBuildsRecord) {
  // Buffers larger than the record, handed straight to the routines: the
  // copy stops at this build's record size.
  std::vector<BYTE> inBytes = OurRecord([](OEMDEV& r) { r.Copies = 5; });
  // The two fillers differ, so a copy that ran past byte 2392 would leave 0xA5 where the last
  // check expects 0x3C.
  inBytes.resize(OEMDEV_BUILD_SIZE + 600, 0xA5);
  PutLe<DWORD>(inBytes, 0, 0xFFFFFFFF);
  auto in = Buffer(inBytes);
  std::vector<BYTE> outBytes = OurRecord();
  outBytes.resize(OEMDEV_BUILD_SIZE + 600, 0x3C);
  PutLe<DWORD>(outBytes, 0, 0xFFFFFFFF);
  auto out = Buffer(outBytes);
  const std::span<const BYTE> inSpan(in.get(), inBytes.size());
  const std::span<BYTE> outSpan(out.get(), outBytes.size());

  SetDefault_OemDev(kRenderDevMode, outSpan, inSpan, printer_);
  EXPECT_EQ(OEMDEV::Decode(outSpan).Copies, 5);
  ConvertOEMDevmode(kRenderDevMode, inSpan, outSpan, printer_);
  EXPECT_EQ(OEMDEV::Decode(outSpan).Copies, 5);
  EXPECT_TRUE(std::all_of(outSpan.begin() + OEMDEV_BUILD_SIZE, outSpan.end(), [](BYTE b) { return b == 0x3C; }));
}

// Three ways to fail: a wrong signature at offset 4, a buffer of 8 bytes that cannot hold the
// 12-byte header, and a size field of 4 that is smaller than the header. Each gives factory
// defaults and not a partial copy.
TEST_F(DevModeRequests, ForeignOrShortHeadersGetFactoryDefaults) {
  std::vector<BYTE> foreign = OurRecord([](OEMDEV& r) { r.Copies = 9; });
  PutLe<DWORD>(foreign, 4, 0x12345678);
  std::vector<BYTE> headerCut = OurRecord([](OEMDEV& r) { r.Copies = 9; });
  PutLe<DWORD>(headerCut, 0, 4);
  struct Case {
    std::vector<BYTE> in;
    DWORD bufferSize;
  } cases[] = {{foreign, OEMDEV_BUILD_SIZE}, {OurRecord(), 8}, {headerCut, OEMDEV_BUILD_SIZE}};
  for (const Case& c : cases) {
    auto in = Buffer(c.in);
    // Starts with 3 copies and a HighPrecision of 1, so the expected 1 and 0 show that the old
    // contents were replaced and not merely kept.
    auto out = Buffer(OurRecord([](OEMDEV& r) { r.Copies = 3; }));
    ConvertOEMDevmode(kRenderDevMode, std::span<const BYTE>(in.get(), c.bufferSize), std::span<BYTE>(out.get(), OEMDEV_BUILD_SIZE),
                      printer_);
    const OEMDEV r = OEMDEV::Decode(std::span<const BYTE>(out.get(), OEMDEV_BUILD_SIZE));
    EXPECT_EQ(r.Copies, 1);
    EXPECT_EQ(r.HighPrecision, 0);
    EXPECT_EQ(r.Brightness, 3);
    EXPECT_EQ(r.dmExtraHdr.dwSignature, OEM_SIGNATURE);
    EXPECT_EQ(FieldText(r.userSize[USERSIZE_BUILTIN].name), u"User Defined Size");
  }
  // The DEFAULT request takes nothing from a record that is not ours either.
  auto in = Buffer(foreign);
  auto out = Buffer(OurRecord([](OEMDEV& r) { r.Copies = 3; }));
  OEMDMPARAM p = Param(in.get(), out.get(), OEMDEV_BUILD_SIZE);
  EXPECT_EQ(DevMode(kRenderDevMode, OEMDM_DEFAULT, &p), S_OK);
  EXPECT_EQ(OEMDEV::Decode(std::span<const BYTE>(out.get(), OEMDEV_BUILD_SIZE)).Copies, 1);
}

// When both pointers name the same memory, filling the outgoing record with defaults before
// reading the incoming one would destroy the data. Every byte has to come out as it went in.
TEST_F(DevModeRequests, ConvertOfOneBufferAsBothRecordsKeepsIt) {
  const std::vector<BYTE> bytes = OurRecord([](OEMDEV& r) { r.Copies = 12; });
  auto record = Buffer(bytes);
  OEMDMPARAM p = Param(record.get(), record.get(), OEMDEV_BUILD_SIZE);
  for (DWORD mode : {OEMDM_CONVERT, OEMDM_MERGE}) {
    EXPECT_EQ(DevMode(kRenderDevMode, mode, &p), S_OK);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), record.get()));
  }
}

// These fields are used as table indexes, so they are limited on the way in: 77 becomes 5, -4
// becomes 0 and 300 becomes 5.
TEST_F(DevModeRequests, ConvertClampsWhatIndexesTables) {
  std::vector<BYTE> inBytes = OurRecord([](OEMDEV& r) {
    r.Brightness = 77;
    r.user.index = -4;
    r.user.last = 300;
  });
  auto in = Buffer(inBytes);
  auto out = Buffer(OurRecord());
  OEMDMPARAM p = Param(in.get(), out.get(), OEMDEV_BUILD_SIZE);
  EXPECT_EQ(DevMode(kRenderDevMode, OEMDM_CONVERT, &p), S_OK);
  const std::vector<BYTE> result(out.get(), out.get() + OEMDEV_BUILD_SIZE);
  // Brightness is at offset 62, user.index at 134 and user.last at 136. Reading the raw bytes
  // shows what was stored, independent of what decoding might do to it.
  EXPECT_EQ(GetLe<SHORT>(result, 62), 5);
  EXPECT_EQ(GetLe<SHORT>(result, 134), 0);
  EXPECT_EQ(GetLe<SHORT>(result, 136), 5);
}

TEST_F(DevModeRequests, ConvertWithAMissingRecordChangesNothing) {
  auto out = Buffer(Filled(OEMDEV_BUILD_SIZE, 0x77));
  DebugCapture capture;
  // The routine itself reports failure for an empty incoming record and leaves the outgoing bytes
  // alone, while the request further down still answers S_OK when the outgoing record is missing.
  EXPECT_FALSE(ConvertOEMDevmode(kRenderDevMode, {}, std::span<BYTE>(out.get(), OEMDEV_BUILD_SIZE), printer_));
  EXPECT_EQ(capture.Lines(), std::vector<std::string>{"ERROR OEMUNI:  ConvertOEMDevmode() invalid parameters.\r\n"});
  EXPECT_TRUE(std::all_of(out.get(), out.get() + OEMDEV_BUILD_SIZE, [](BYTE b) { return b == 0x77; }));
  OEMDMPARAM p = Param(out.get(), nullptr, OEMDEV_BUILD_SIZE);
  EXPECT_EQ(DevMode(kRenderDevMode, OEMDM_CONVERT, &p), S_OK);
}

// Dump is stricter than the conversion: a record that claims 2380 bytes can be converted but
// counts as unknown here, just like an empty one.
TEST_F(DevModeRequests, DumpReportsRecordsThatAreNotOurs) {
  std::vector<BYTE> ours = OurRecord();
  std::vector<BYTE> shortRecord = ours;
  PutLe<DWORD>(shortRecord, 0, OEMDEV_SIZE_X86);
  DebugCapture capture;
  Dump(kRenderDevMode, ours);
  EXPECT_TRUE(capture.Lines().empty());
  Dump(kRenderDevMode, shortRecord);
  Dump(kRenderDevMode, {});
  EXPECT_EQ(capture.Lines(),
            std::vector<std::string>(2, "ERROR OEMUNI:  Dump(POEMDEV) unknown private OEM DEVMODE.\r\n"));
}

TEST_F(DevModeRequests, UserDefinedSizeTextComesFromTheDriversLanguageLessTextFile) {
  WCHAR text[USERDEFINED_TEXT_UNITS];
  // No text has been written yet, so the call falls back to the English words and still reports
  // success.
  EXPECT_TRUE(GetString_UserDefinedSize(text));
  EXPECT_EQ(std::u16string(text), u"User Defined Size");
  ASSERT_TRUE(WritePrivateProfileStringW(u"SETDRV", u"PAPER_USERDEFINED", u"Format personnalis\u00e9",
                                         ForBuild(u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\D4710LW_RES.DAT",
                                                  u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\D4710LWN_RES.DAT")));
  // The same call now gives the new text, so the file is read each time and the first answer is
  // not kept.
  EXPECT_TRUE(GetString_UserDefinedSize(text));
  EXPECT_EQ(std::u16string(text), u"Format personnalis\u00e9");
}

}  // namespace
