/*
 * Checks how an OEMDEV record is read from bytes, written back, validated, copied and given its
 * defaults. Most of the layout tests are driven by the rows of OemDevFieldRows, which tell each
 * field's offsets, width and treatment on reading, and compare the record with bytes from Pattern.
 * Decoding changes some values, so the rows marked as clamped or as text are left out or compared
 * in part where raw bytes are expected back.
 */
#include "common/oemdev.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "common/le_bytes.h"
#include "common/oemdev_settings.h"
#include "common/text_units.h"
#include "tests/common/support/oemdev_fields.h"
#include "tests/support/tested_build.h"

namespace {

size_t OffsetIn(const FieldRow& row, OemDevLayout layout) { return layout == OemDevLayout::X64 ? row.x64 : row.x86; }

// Reads the expected value straight from the bytes, independently of Decode.
int64_t ValueAt(const std::vector<BYTE>& bytes, const FieldRow& row, OemDevLayout layout) {
  const size_t at = OffsetIn(row, layout);
  switch (ValueWidth(row)) {
    case 1:
      return bytes[at];
    case 2:
      // Text units are unsigned and other two-byte fields signed: the bytes FF FF are 65535 in a
      // text but -1 in a number. The field's name is what tells them apart here, so a new text
      // field needs one of these words in its name.
      return row.name.find("name") != std::string::npos || row.name.find("text") != std::string::npos ||
                     row.name.find("file") != std::string::npos
                 ? GetLe<uint16_t>(bytes, at)
                 : GetLe<int16_t>(bytes, at);
    default:
      return GetLe<uint32_t>(bytes, at);
  }
}

// Every byte differs from its neighbours, so that a field read from the
// wrong place or with the wrong width shows.
std::vector<BYTE> Pattern(size_t size, BYTE seed) {
  std::vector<BYTE> bytes(size);
  // Seed 0x31 gives 31, 38, 3F and so on in hex. As 7 is odd, a value returns only after 256
  // bytes, so a shift by less than that is noticed.
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<BYTE>(seed + i * 7);
  return bytes;
}

// The offsets that belong to some field in this layout; what is not in the set counts as reserved.
std::set<size_t> Covered(OemDevLayout layout) {
  std::set<size_t> covered;
  for (const FieldRow& row : OemDevFieldRows()) {
    for (size_t i = 0; i < row.width; ++i) covered.insert(OffsetIn(row, layout) + i);
  }
  return covered;
}

class OemDevLayouts : public ::testing::TestWithParam<OemDevLayout> {};

TEST_P(OemDevLayouts, EveryFieldIsReadFromItsOffsetWithItsWidth) {
  const OemDevLayout layout = GetParam();
  const std::vector<BYTE> bytes = Pattern(OemDevSize(layout), 0x31);
  const OEMDEV record = OEMDEV::Decode(bytes, layout);
  for (const FieldRow& row : OemDevFieldRows()) {
    // Decoding may change a clamped value, so the raw bytes do not tell what to expect.
    if (row.takeIn == TakeIn::Clamped) continue;
    EXPECT_EQ(row.value(record), ValueAt(bytes, row, layout)) << row.name;
  }
}

TEST_P(OemDevLayouts, EncodingWritesEveryFieldBackAndLeavesReservedBytes) {
  const OemDevLayout layout = GetParam();
  const std::vector<BYTE> original = Pattern(OemDevSize(layout), 0x31);
  const OEMDEV record = OEMDEV::Decode(original, layout);

  // EncodeInto must leave bytes outside the fields alone, which the filler 0xEE makes visible,
  // while Encode starts a new record and must have zeros there.
  std::vector<BYTE> over(OemDevSize(layout), 0xEE);
  record.EncodeInto(over, layout);
  const std::vector<BYTE> fresh = record.Encode(layout);
  ASSERT_EQ(fresh.size(), OemDevSize(layout));

  const std::set<size_t> covered = Covered(layout);
  for (size_t i = 0; i < over.size(); ++i) {
    if (covered.count(i) == 0) {
      EXPECT_EQ(over[i], 0xEE) << "reserved byte " << i;
      EXPECT_EQ(fresh[i], 0) << "reserved byte " << i;
    }
  }
  for (const FieldRow& row : OemDevFieldRows()) {
    // Clamped values and texts may differ from the original after decoding, so only the untouched
    // kinds can be compared byte by byte.
    if (row.takeIn != TakeIn::None) continue;
    for (size_t i = 0; i < row.width; ++i) {
      const size_t at = OffsetIn(row, layout) + i;
      EXPECT_EQ(over[at], original[at]) << row.name << " byte " << i;
    }
  }
}

// Runs each TEST_P above once for either layout, whatever layout this build uses itself.
INSTANTIATE_TEST_SUITE_P(BothLayouts, OemDevLayouts, ::testing::Values(OemDevLayout::X86, OemDevLayout::X64));

TEST(OemDev, LayoutSizesAndTheHeaderOfThisBuild) {
  EXPECT_EQ(OemDevSize(OemDevLayout::X86), 2380u);
  EXPECT_EQ(OemDevSize(OemDevLayout::X64), 2392u);
  std::vector<BYTE> record(OEMDEV_BUILD_SIZE, 0);
  ASSERT_TRUE(SetOEMDevHeader(record));
  // The first four bytes are the size in little-endian order, 0x0958 = 2392, so this build uses
  // the x64 layout; the signature and a 1 follow.
  EXPECT_EQ(std::vector<BYTE>(record.begin(), record.begin() + 12),
            (std::vector<BYTE>{0x58, 0x09, 0, 0, 'T', 'F', 'S', 'M', 1, 0, 0, 0}));
  EXPECT_TRUE(IsKnownOemDev(record));
  // One byte less than the twelve of the header.
  std::vector<BYTE> shortRecord(11, 0);
  EXPECT_FALSE(SetOEMDevHeader(shortRecord));
  EXPECT_FALSE(SetOEMDevHeader({}));
}

TEST(OemDev, ValidityCheckWantsOurSignatureAndAFullRecord) {
  std::vector<BYTE> record(OEMDEV_BUILD_SIZE, 0);
  SetOEMDevHeader(record);
  // The signature is still right here; the size of the other layout alone must be enough for a
  // refusal.
  PutLe<DWORD>(record, 0, OEMDEV_SIZE_X86);
  EXPECT_FALSE(IsKnownOemDev(record));
  // Restores the size, so that the next refusal can come only from the signature.
  SetOEMDevHeader(record);
  PutLe<DWORD>(record, 4, 0x12345678);
  EXPECT_FALSE(IsKnownOemDev(record));
  EXPECT_FALSE(IsKnownOemDev({}));
}

TEST(OemDev, TakingInClampsTableIndexesAndTerminatesTexts) {
  struct Case {
    SHORT stored;
    SHORT brightness;
    SHORT index;
  };
  // The values lie below, inside, on and above the upper limit of 5; -7 becomes 0, and 6 and
  // 0x7FFF become 5.
  for (const Case& c : {Case{-7, 0, 0}, Case{3, 3, 3}, Case{5, 5, 5}, Case{6, 5, 5}, Case{0x7FFF, 5, 5}}) {
    OEMDEV record;
    record.Brightness = c.stored;
    record.user.index = c.stored;
    record.user.last = c.stored;
    // Filled to the last unit, the texts have no terminator until reading replaces that unit with
    // one.
    record.wm.text.fill(u'x');
    record.userSize[2].name.fill(u'y');
    // Encoding writes the values as they are, so the round trip shows the limits applied by
    // Decode.
    const OEMDEV read = OEMDEV::Decode(record.Encode());
    EXPECT_EQ(read.Brightness, c.brightness) << c.stored;
    EXPECT_EQ(read.user.index, c.index) << c.stored;
    EXPECT_EQ(read.user.last, c.index) << c.stored;
    EXPECT_EQ(FieldText(read.wm.text), std::u16string(PO_TEXT_UNITS - 1, u'x'));
    EXPECT_EQ(FieldText(read.userSize[2].name), std::u16string(USER_NAME_UNITS - 1, u'y'));
  }
}

TEST(OemDev, BytesBeyondAShortRecordReadAsZero) {
  std::vector<BYTE> bytes = Pattern(OEMDEV_BUILD_SIZE, 0x31);
  const OEMDEV whole = OEMDEV::Decode(bytes);
  bytes.resize(50);  // ends inside yResolution (x64 offset 46..47 is whole, 48 is PaperSize)
  const OEMDEV cut = OEMDEV::Decode(bytes);
  EXPECT_EQ(cut.yResolution, whole.yResolution);
  EXPECT_EQ(cut.PaperSize, whole.PaperSize);
  // PaperSize still lies within the fifty bytes and PaperSource beyond them, so the missing bytes
  // give zero and decoding does not fail.
  EXPECT_EQ(cut.PaperSource, 0);
  EXPECT_EQ(cut.wm.fontcolor, 0u);
}

TEST(OemDevCopy, CopySetTakesTheSourceAndKeepsTheRestOfTheDestination) {
  // The seeds differ by 0x6F at every offset, so no byte is the same in both records and its
  // origin is always clear.
  const std::vector<BYTE> sourceBytes = Pattern(OEMDEV_BUILD_SIZE, 0x11);
  const std::vector<BYTE> destinationBytes = Pattern(OEMDEV_BUILD_SIZE, 0x80);
  OEMDEV destination = OEMDEV::Decode(destinationBytes);
  CopyOemDevSettings(destination, OEMDEV::Decode(sourceBytes));
  std::vector<BYTE> result = destinationBytes;
  // Encoded over the destination's own bytes, so those outside the fields keep their old values.
  destination.EncodeInto(result);

  for (const FieldRow& row : OemDevFieldRows()) {
    if (row.takeIn == TakeIn::Clamped) continue;
    // A text's last unit is its terminator once it is taken in.
    const size_t compared = row.takeIn == TakeIn::Text ? row.width - 2 : row.width;
    // The copied mark of the row decides which record the bytes must come from; the x64 offsets
    // are used because this build's records have that layout.
    const std::vector<BYTE>& expected = row.copied ? sourceBytes : destinationBytes;
    for (size_t i = 0; i < compared; ++i) {
      ASSERT_EQ(result[row.x64 + i], expected[row.x64 + i]) << row.name << " byte " << i;
    }
  }
}

TEST(OemDevCopy, PrintingOptionsCopyOneOverlayOnly) {
  OEMDEV source;
  // The percent signs must survive, which they would not if the text were used as a format on the
  // way.
  SetFieldText(source.lh.text, u"Head %s %d");
  SetFieldText(source.wm.text, u"100% secret");
  source.lh.angle = 90;
  source.wm.angle = 45;
  OEMDEV destination;
  Set_PrintingOptions(destination, &source, PO_WATERMARK);
  EXPECT_EQ(FieldText(destination.wm.text), u"100% secret");
  EXPECT_EQ(destination.wm.angle, 45);
  // The letterhead was not asked for, so its text is still empty.
  EXPECT_EQ(FieldText(destination.lh.text), u"");
  Set_PrintingOptions(destination, &source, PO_LETTERHEAD);
  EXPECT_EQ(FieldText(destination.lh.text), u"Head %s %d");
  // The source has 90, but the letterhead's angle is not among the options copied.
  EXPECT_EQ(destination.lh.angle, 0);
}

TEST(OemDevDefaults, FactoryDefaultsOfEveryDefaultedField) {
  // Starting from a pattern instead of zeros shows that a default of 0 is really written.
  OEMDEV r = OEMDEV::Decode(Pattern(OEMDEV_BUILD_SIZE, 0x80));
  // Kept to show that fields without a default come through unchanged.
  const OEMDEV before = r;
  SetFactoryDefaults(r);
  const std::vector<std::pair<const char*, int64_t>> got = {
      {"Orientation", r.Orientation},
      {"xResolution", r.xResolution},
      {"Resolution", r.Resolution},
      {"yResolution", r.yResolution},
      {"PaperSize", r.PaperSize},
      {"PaperSource", r.PaperSource},
      {"Copies", r.Copies},
      {"Collate", r.Collate},
      {"PaperType", r.PaperType},
      {"Dither", r.Dither},
      {"Dithering", r.Dithering},
      {"Brightness", r.Brightness},
      {"PageOrder", r.PageOrder},
      {"TonerSave", r.TonerSave},
      {"PrintLayout", r.PrintLayout},
      {"NupPages", r.NupPages},
      {"NupOrder", r.NupOrder},
      {"NupFrame", r.NupFrame},
      {"ZoomOptions", r.ZoomOptions},
      {"ZoomPaperSize", r.ZoomPaperSize},
      {"ZoomTo", r.ZoomTo},
      {"ZoomRatio", r.ZoomRatio},
      {"ZoomLocation", r.ZoomLocation},
      {"Rotate180", r.Rotate180},
      {"Poster", r.Poster},
      {"DSided", r.DSided},
      {"ds_edge", r.ds_edge},
      {"TopMargin", r.TopMargin},
      {"LeftMargin", r.LeftMargin},
      {"UserWidth", r.UserWidth},
      {"UserLength", r.UserLength},
      {"Advanced", r.Advanced},
      {"AdvancedReserved", r.AdvancedReserved},
      {"ManualDouble", r.ManualDouble},
      {"SideMode", r.SideMode},
  };
  // Matched with the names above by position: the twentieth value, 9, belongs to ZoomPaperSize.
  // The size check below catches an entry added to one list only.
  const std::vector<int64_t> expected = {1, 600, 600, 600, 9, 7, 1, 0, 357, 1, 2, 3,    0,    0, 0, 0, 0, 0,
                                         0, 9,   0,   100, 0, 0, 0, 0, 0,   5, 5, 2100, 2970, 1, 0, 0, 0};
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].second, expected[i]) << got[i].first;
  EXPECT_EQ(r.UserMinimum, (std::array<SHORT, 7>{800, 1480, 0, 800, 1480, 315, 583}));
  EXPECT_EQ(r.HighPrecision, before.HighPrecision) << "not a defaulted field";

  EXPECT_EQ(r.lh.printing, 0);
  EXPECT_EQ(r.lh.placement, 1);
  // The default letterhead text depends on the build, so ForBuild picks the one to expect.
  EXPECT_EQ(FieldText(r.lh.text), ForBuild<std::u16string>(u"Quenmar T8830", u"Quenmar RTX6650BW_NET MONITOR"));
  EXPECT_EQ(FieldText(r.lh.fontname), u"Arial");
  EXPECT_EQ(r.lh.fontsize, 10);
  EXPECT_EQ(r.lh.fontcolor, 0u);
  EXPECT_EQ(r.lh.angle, before.lh.angle) << "the letterhead has no default angle";

  EXPECT_EQ(r.wm.placement, 1);
  EXPECT_EQ(r.wm.intensity, 50);
  EXPECT_EQ(FieldText(r.wm.text), u"Confidential");
  EXPECT_EQ(r.wm.fontsize, 72);
  EXPECT_EQ(r.wm.fontcolor, 0x808080u);
  EXPECT_EQ(r.wm.angle, 55);
  EXPECT_EQ(FieldText(r.wm.file), u"");
  EXPECT_EQ(r.wm.outline, before.wm.outline) << "the watermark has no default outline";
}

TEST(TextUnits, CutNeverSplitsASurrogatePair) {
  const std::u16string text = u"ab\U0001F600cd";  // a, b, high, low, c, d
  EXPECT_EQ(CutUtf16(text, 2), u"ab");
  // The third unit is the first half of the pair, so the cut falls back to two units; with four
  // the pair fits whole.
  EXPECT_EQ(CutUtf16(text, 3), u"ab");
  EXPECT_EQ(CutUtf16(text, 4), u"ab\U0001F600");
  EXPECT_EQ(CutUtf16(text, 10), text);
  // Four units hold three and the terminator, so the pair is cut off again. The array has no
  // initial values, so SetFieldText itself has to provide the zero at the end.
  std::array<WCHAR, 4> field;
  SetFieldText(field, text);
  EXPECT_EQ(FieldText(field), u"ab");
  EXPECT_EQ(field[3], u'\0');
}

}  // namespace
