/*
 * Pins the exact text of the job stream records and the choice of the odd or even page event. The
 * record builders are called directly with plain values, without a device or job state, and their
 * results are compared with literal strings. The table papers also go through ParseJobStream, so a
 * record must both carry the right name and split cleanly into one key and one value.
 */
#include "drv2k/jobstream/jobstream_media.h"
#include "drv2k/jobstream/jobstream_records.h"

#include <gtest/gtest.h>

#include <iterator>

#include <string>
#include <vector>

#include "tools/decode-jobstream/jobstream_parse.h"

namespace {

std::string AsText(const std::vector<BYTE>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The number is printed in the tenths it was given, with no scaling. A negative value brings its
// own minus sign, so the plus is added for zero and above.
TEST(OriginRecord, ZeroAndPositiveValuesCarryAPlusSign) {
  struct Case {
    JobStreamKeyword key;
    long tenths;
    const char* record;
  };
  const Case cases[] = {
      {kKeyOriginTop, 50, "Origin.Top=+50;"},
      {kKeyOriginTop, 0, "Origin.Top=+0;"},
      {kKeyOriginTop, -30, "Origin.Top=-30;"},
      {kKeyOriginLeft, 50, "Origin.Left=+50;"},
      {kKeyOriginLeft, -30, "Origin.Left=-30;"},
  };
  for (const Case& c : cases) EXPECT_EQ(OriginRecord(c.key, c.tenths), c.record) << c.tenths;
}

TEST(NumberRecord, IsKeyEqualsDecimalValue) {
  EXPECT_EQ(NumberRecord(kKeyRasterWidth, 4768), "RasterObject.Width=4768;");
  EXPECT_EQ(NumberRecord(kKeyRasterHeight, 6814), "RasterObject.Height=6814;");
  EXPECT_EQ(NumberRecord(kKeyNumberOfDots, 0), "NumberOfDots=0;");
}

TEST(MediaSizeRecord, NamesTablePapersFormsAndCustomSizes) {
  struct Case {
    WORD index;
    SHORT width;
    SHORT length;
    const char* record;
  };
  // Sizes are in tenths of a millimetre, and the index decides whether they matter. Indexes 0 to
  // 26 give a fixed name: 26 with 3000 x 4000 still yields 21.0x29.7. From 27 the page's own size
  // is printed in whole millimetres, cut and not rounded: 3556 becomes 355, and 905 becomes 90.
  // Index 45 has a different prefix from the 27, 30 and 44 tried here.
  const Case cases[] = {
      {0, 2100, 2970, "MediaSize=na_a4_210x297mm;"},
      {1, 2970, 4200, "MediaSize=custom_size_21.0x29.7mm;"},
      {5, 2159, 2794, "MediaSize=na_LETTER_8.5x11in;"},
      {18, 1820, 1280, "MediaSize=na_b6_JIS_ROTATED_182x128mm;"},
      {26, 3000, 4000, "MediaSize=custom_size_21.0x29.7mm;"},
      {27, 1000, 1480, "MediaSize=na_customsize_100x148mm;"},
      {30, 1000, 1480, "MediaSize=na_customsize_100x148mm;"},
      {44, 2159, 3556, "MediaSize=na_customsize_215x355mm;"},
      {45, 2100, 2970, "MediaSize=custom_size_210x297mm;"},
      {45, 905, 1279, "MediaSize=custom_size_90x127mm;"},
  };
  for (const Case& c : cases) EXPECT_EQ(MediaSizeRecord(c.index, c.width, c.length), c.record) << c.index;
}

// Every paper of the table by its media name, read back as the printer reads
// the record: whatever the page's own size, the name is the paper's.
TEST(MediaSizeRecord, EveryTablePaperReadsBackWithItsName) {
  // The position in this list is the paper index, so the order matters. Several indexes share the
  // 21.0x29.7 custom name.
  const char* const names[] = {
      "na_a4_210x297mm",
      "custom_size_21.0x29.7mm",
      "na_a5_148x210mm",
      "custom_size_21.0x29.7mm",
      "na_b5_182x257mm",
      "na_LETTER_8.5x11in",
      "na_invoice_5.5x8.5in",
      "na_govt-letter_8x10.5in",
      "na_govt-legal_8.5x13in",
      "custom_size_21.0x29.7mm",
      "na_executive_7.25x10.5in",
      "na_f4_210x330mm",
      "na_16k_195x270mm",
      "na_a6_105x148mm",
      "na_b6_128x182mm",
      "na_32k_135x195mm",
      "na_bank_85x170mm",
      "na_a5-TRANSVERSE_210x148mm",
      "na_b6_JIS_ROTATED_182x128mm",
      "na_monarch_3.875x7.5in",
      "na_number-10_4.125x9.5in",
      "na_dl_110x220mm",
      "na_c5_162x229mm",
      "na_c6_114x162mm",
      "na_iso-b5_176x250mm",
      "custom_size_21.0x29.7mm",
      "custom_size_21.0x29.7mm",
  };
  for (WORD index = 0; index < std::size(names); ++index) {
    // No paper in the list has this size; a name wrongly built from the page would read 123x234
    // and fail.
    const std::string record = MediaSizeRecord(index, 1234, 2345);
    const std::vector<uint8_t> bytes(record.begin(), record.end());
    const ParsedJobStream parsed = ParseJobStream(bytes);
    ASSERT_FALSE(parsed.error.has_value()) << index;
    // Stops the test before records[0] is read from an empty list.
    ASSERT_EQ(parsed.records.size(), 1u) << index;
    EXPECT_EQ(parsed.records[0].key, "MediaSize") << index;
    EXPECT_EQ(parsed.records[0].value, names[index]) << index;
  }
}

TEST(OddEvenEvent, FollowsThePageCounterWithinAndBeyondTheTotal) {
  struct Case {
    WORD page;
    DWORD total;
    JobStreamKeyword event;
  };
  // Pages count from 0, so an even remainder means an odd page. The page is first reduced by the
  // total: 7 of 4 gives 3, which is an even page, and 5 of 1 gives 0, an odd page.
  const Case cases[] = {
      {0, 3, kEventOddPage}, {1, 3, kEventEvenPage}, {2, 3, kEventOddPage},
      {3, 3, kEventOddPage},  // beyond the total: (3 mod 3) mod 2
      {4, 3, kEventEvenPage}, {5, 1, kEventOddPage},  {7, 4, kEventEvenPage},
  };
  for (const Case& c : cases) EXPECT_EQ(OddEvenEvent(c.page, c.total), c.event) << c.page << "/" << c.total;
  EXPECT_STREQ(JobStreamKeywords[kEventOddPage], "Event=OddPage;");
  EXPECT_STREQ(JobStreamKeywords[kEventEvenPage], "Event=EvenPage;");
}

// A total of 0 cannot be used as a divisor, so the parity of the counter alone decides. 65535 is
// the largest WORD and is odd, hence an even page.
TEST(OddEvenEvent, UnknownTotalAlternatesFromTheFirstPage) {
  EXPECT_EQ(OddEvenEvent(0, 0), kEventOddPage);
  EXPECT_EQ(OddEvenEvent(1, 0), kEventEvenPage);
  EXPECT_EQ(OddEvenEvent(65535, 0), kEventEvenPage);
}

TEST(DataRecord, CarriesAnyBytesBetweenCountedPrefixAndSemicolon) {
  EXPECT_EQ(AsText(DataRecord({})), "RasterObject.Data#0=;");
  const std::vector<BYTE> payload = {';', '=', 0x00, 0xFF, ';', ';'};
  const std::vector<BYTE> record = DataRecord(payload);
  // The explicit length keeps the text from ending at the zero byte: 20 characters of prefix, 6 of
  // payload and the closing semicolon make 27.
  EXPECT_EQ(AsText(record), std::string("RasterObject.Data#6=;=\0\xFF;;;", 27));
}

}  // namespace
