/*
 * Follows whole pages from the writer to the spooler and checks each host write in order. The
 * fixture fills a fake device with paper size, duplex mode and margins. Tests then call the page
 * head and end directly, or send an unbanded page through a surface that leads back to the device,
 * and compare the collected writes with the expected records. The global job state supplies the
 * page total and counter behind the odd and even events, so it is reset before each test.
 */
#include "drv2k/jobstream/jobstream_writer.h"

#include "drv2k/flow/job_state.h"
#include "drv2k/flow/test_reset.h"
#include "platform/win/debug.h"
#include "platform/win/sim/debug_capture.h"
#include "tests/drv2k/support/jobstream_fakes.h"
#include "tests/support/tested_build.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class JobStreamWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetRenderStateForTests();
    g_JobState.Totalpages = 1;
    dev_.devmode.dmPaperWidth = 2100;
    dev_.devmode.dmPaperLength = 2970;
    dev_.devmode.dmDuplex = 1;
    // Margins reach the stream multiplied by ten: 5 becomes Origin.Top=+50 and -3 becomes
    // Origin.Left=-30.
    oem_.TopMargin = 5;
    oem_.LeftMargin = -3;
    // The device holds an encoded copy. A test that changes oem_ later must call this again before
    // SendPage, which passes no OEMDEV of its own.
    dev_.SetPrivateDevmode(oem_);
  }

  // An unbanded page whose surface holds the given JBIG bytes.
  void SendPage(const std::string& jbig, WORD paperIndex = 0) {
    std::vector<BYTE> bytes(jbig.begin(), jbig.end());
    SURFOBJ surface = dev_.SurfaceHolding(bytes);
    EXPECT_EQ(Send_JBIG_File(&surface, paperIndex, 3, 4768, 6814), 0);
  }

  OEMDEV oem_;
  FakeSpoolDevice dev_;
  // An alias of the device's list, so clearing it also drops the writes collected so far.
  std::vector<std::string>& spooled_ = dev_.writes;
  PDEVOBJ const devobj_ = &dev_.devobj;
};

using Records = std::vector<std::string>;

// The FALSE argument leaves out MediaMode, and duplex mode 1 leaves out the page event, so the
// head is five records.
TEST_F(JobStreamWriter, BandedPageHeadHasNoMediaModeRecord) {
  WritePageHead(devobj_, oem_, 1, FALSE, 4992, 7008);
  EXPECT_EQ(spooled_, (Records{"MediaSize=custom_size_21.0x29.7mm;", "Origin.Top=+50;", "Origin.Left=-30;",
                                "RasterObject.Width=4992;", "RasterObject.Height=7008;"}));
}

TEST_F(JobStreamWriter, UnbandedPageIsHeadDataAndEnd) {
  oem_.HighPrecision = 1;
  oem_.TopMargin = 0;
  dev_.SetPrivateDevmode(oem_);
  SendPage("ab;=c", 45);
  // The separators inside the payload pass through unchanged, since Data#5 gives its length.
  // NumberOfDots carries the byte count, here 5, and not a count of pixels.
  EXPECT_EQ(spooled_, (Records{"MediaMode=true;", "MediaSize=custom_size_210x297mm;", "Origin.Top=+0;",
                                "Origin.Left=-30;", "RasterObject.Width=4768;", "RasterObject.Height=6814;",
                                "RasterObject.Data#5=ab;=c;", "NumberOfDots=5;", "Event=EndOfPage;"}));
  EXPECT_EQ(g_JobState.sPageNum, 1);
  EXPECT_EQ(g_JobState.lastWidth, 4768);
  EXPECT_EQ(g_JobState.lastHeight, 6814);
}

TEST_F(JobStreamWriter, MediaModeIsTrueOnlyForHighPrecisionOne) {
  for (SHORT highPrecision : {0, 2}) {
    spooled_.clear();
    oem_.HighPrecision = highPrecision;
    dev_.SetPrivateDevmode(oem_);
    WritePageHead(devobj_, oem_, 0, TRUE, 32, 1);
    EXPECT_EQ(spooled_.front(), "MediaMode=false;") << highPrecision;
  }
}

TEST_F(JobStreamWriter, DuplexPagesAlternateOddAndEvenAgainstTheTotal) {
  struct Case {
    SHORT duplex;
    Records events;
  };
  // With a total of 3 the counters 0, 1, 2 and 3 reduce to 0, 1, 2 and 0, so the fourth page is
  // odd again, straight after the third. Duplex mode 1 writes no event.
  const Case cases[] = {
      {1, {}},
      {2, {"Event=OddPage;", "Event=EvenPage;", "Event=OddPage;", "Event=OddPage;"}},
      {3, {"Event=OddPage;", "Event=EvenPage;", "Event=OddPage;", "Event=OddPage;"}},
  };
  for (const Case& c : cases) {
    // Each case needs the page counter back at 0, because the previous case left it at 4.
    ResetRenderStateForTests();
    g_JobState.Totalpages = 3;
    dev_.devmode.dmDuplex = c.duplex;
    Records events;
    for (int page = 0; page < 4; ++page) {
      spooled_.clear();
      WritePageHead(devobj_, oem_, 0, FALSE, 32, 1);
      WritePageEnd(devobj_, 0, 32, 1);
      // The event, when there is one, follows the media size.
      if (spooled_[1].starts_with("Event=")) events.push_back(spooled_[1]);
    }
    EXPECT_EQ(events, c.events) << c.duplex;
    EXPECT_EQ(g_JobState.sPageNum, 4);
  }
}

TEST_F(JobStreamWriter, RasterIsCutIntoChunksOfAtMost32768BytesOneWriteEach) {
  struct Case {
    size_t size;
    std::vector<size_t> chunks;
  };
  // An exact multiple leaves no empty chunk behind, and an empty image writes no data record at
  // all. 70000 is two full chunks and a rest of 4464.
  const Case cases[] = {
      {0, {}}, {1, {1}}, {32768, {32768}}, {32769, {32768, 1}}, {70000, {32768, 32768, 4464}},
  };
  for (const Case& c : cases) {
    spooled_.clear();
    std::string jbig(c.size, ';');
    for (size_t i = 0; i < c.size; i += 3) jbig[i] = '=';
    SendPage(jbig);
    // Six head records come before the data, and NumberOfDots and EndOfPage follow it: 32769 bytes
    // make 6 + 2 + 2 = 10 writes. The check also guards the indexing below.
    ASSERT_EQ(spooled_.size(), 6 + c.chunks.size() + 2) << c.size;
    size_t offset = 0;
    for (size_t i = 0; i < c.chunks.size(); ++i) {
      const std::string expected =
          "RasterObject.Data#" + std::to_string(c.chunks[i]) + "=" + jbig.substr(offset, c.chunks[i]) + ";";
      // Compared as a plain condition, so that a failure does not print two strings of up to 32
      // KB.
      EXPECT_TRUE(spooled_[6 + i] == expected) << c.size << " chunk " << i;
      offset += c.chunks[i];
    }
    EXPECT_EQ(spooled_[6 + c.chunks.size()], "NumberOfDots=" + std::to_string(c.size) + ";");
    EXPECT_EQ(spooled_.back(), "Event=EndOfPage;");
  }
}

// 40000 bytes exceed the chunk limit for ordinary pages, yet they go out as one record. The
// counter is 3 and the total 1, where the rule for ordinary pages would give 3 mod 1 = 0, an odd
// page; the blank page is expected to be even.
TEST_F(JobStreamWriter, BlankPageSendsItsWholeImageInOneRecordAndIsNotCounted) {
  g_JobState.sPageNum = 3;
  dev_.devmode.dmDuplex = 2;
  std::string jbig(40000, '=');
  jbig[0] = ';';
  WriteBlankPage(devobj_, oem_, 100, 7008, {reinterpret_cast<const BYTE*>(jbig.data()), jbig.size()});
  EXPECT_EQ(spooled_,
            (Records{"Event=EvenPage;", "Origin.Top=+50;", "Origin.Left=-30;", "RasterObject.Compression=JBIG;",
                     "RasterObject.Width=100;", "RasterObject.Height=7008;",
                     "RasterObject.Planes=000000,1P0000;RasterObject.BitsPerPixel=1;",
                     "RasterObject.Data#40000=" + jbig + ";", "Event=EndOfPage;"}));
  EXPECT_EQ(g_JobState.sPageNum, 3);
}

// The network build keeps the odd/even lines but echoes no record.
TEST_F(JobStreamWriter, TextRecordsAreEchoedToTheDebuggerAndDataRecordsAreNot) {
  DebugCapture capture;
  dev_.devmode.dmDuplex = 2;
  g_JobState.Totalpages = 2;
  SendPage("xyz");
  const std::vector<std::string> lines = capture.Lines();
  // The logged counter is still 0, so it is read before the page is counted.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "OEMUNI:  eop 11 poempdev->sPageNum=0\r\n"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "OEMUNI:  eop 11 Totalpages=2\r\n"), 1);
  if (kTestedBuild.network) {
    // Searching backwards from position 0 can match only at the start of the line, which makes
    // this a prefix test.
    for (const std::string& line : lines) EXPECT_EQ(line.rfind("OEMUNI:  << ", 0), std::string::npos) << line;
    return;
  }
  EXPECT_EQ(lines.front(), "OEMUNI:  << MediaMode=false; >> \n");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "OEMUNI:  << Event=OddPage; >> \n"), 1);
  for (const std::string& line : lines) EXPECT_EQ(line.find("RasterObject.Data"), std::string::npos) << line;
  EXPECT_EQ(lines.back(), "OEMUNI:  << Event=EndOfPage; >> \n");
}

}  // namespace
