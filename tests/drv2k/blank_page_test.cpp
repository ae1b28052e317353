// The manual-duplex blank page written at the end of a document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drv2k/flow/job_state.h"
#include "platform/spooler/jobs.h"
#include "platform/spooler/sim/job_queue.h"
#include "platform/spooler/sim/spooler_admin.h"
#include "tests/drv2k/support/page_host.h"
#include "tools/decode-jobstream/job_pages.h"
#include "tools/decode-jobstream/jobstream_parse.h"

namespace {

constexpr DWORD kJobId = 1;

class BlankPage : public ::testing::Test {
 protected:
  // A job of `written` pages whose spooler record says `pages`, ended.
  std::vector<std::string> EndJob(SHORT dsided, SHORT written, DWORD pages) {
    OEMDEV oem;
    oem.DSided = dsided;
    oem.TopMargin = 2;
    host.device.SetPrivateDevmode(oem);
    EXPECT_TRUE(SpoolerAddPrinter({u"Desk", u"D4710LW", u"USB001", PRINTER_ATTRIBUTE_LOCAL, {}}));
    EXPECT_EQ(SpoolerAddJob({0, u"Desk", u"doc", JOB_STATUS_PRINTING, pages}), kJobId);
    std::u16string name = u"doc";
    EXPECT_TRUE(OEMStartDoc(&host.surface, name.data(), kJobId));
    g_JobState.sPageNum = written;
    g_JobState.lastWidth = 100;
    g_JobState.lastHeight = 50;
    EXPECT_TRUE(OEMEndDoc(&host.surface, 0));
    return host.device.writes;
  }

  FakePageHost host;
};

TEST_F(BlankPage, AnOddManualDuplexJobGetsOneWhiteEvenPage) {
  const std::vector<std::string> writes = EndJob(1, 3, 1);
  ASSERT_EQ(writes.size(), 10u);
  const std::vector<std::string> head(writes.begin(), writes.begin() + 7);
  EXPECT_EQ(head, (std::vector<std::string>{"Event=EvenPage;", "Origin.Top=+20;", "Origin.Left=+0;",
                                            "RasterObject.Compression=JBIG;", "RasterObject.Width=100;",
                                            "RasterObject.Height=50;",
                                            "RasterObject.Planes=000000,1P0000;RasterObject.BitsPerPixel=1;"}));
  EXPECT_EQ(writes[8], "Event=EndOfPage;");
  EXPECT_EQ(writes[9], "Event=EndOfJob;");

  // One data record with the whole image: white, 128 x 50.
  const std::vector<uint8_t> stream(writes[7].begin(), writes[7].end());
  const ParsedJobStream parsed = ParseJobStream(stream);
  ASSERT_EQ(parsed.records.size(), 1u);
  const DecodedJbig image = DecodeJbig(parsed.records[0].data);
  ASSERT_TRUE(image.ok) << image.error;
  EXPECT_EQ(image.image.width, 128u);
  EXPECT_EQ(image.image.height, 50u);
  EXPECT_EQ(std::count(image.image.bits.begin(), image.image.bits.end(), 0),
            static_cast<long>(image.image.bits.size()));
  EXPECT_EQ(g_JobState.sPageNum, 0);  // the job has ended
}

TEST_F(BlankPage, NoBlankPageWhenNoneIsDue) {
  struct Case {
    const char* name;
    SHORT dsided, written;
    DWORD pages;
  } cases[] = {
      {"an even job", 1, 4, 1},
      {"manual duplex off", 0, 3, 1},
      {"no page written", 1, 0, 1},
      {"the spooler knows more pages to come", 1, 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedMachineRoot root;
    host.device.writes.clear();
    EXPECT_EQ(EndJob(c.dsided, c.written, c.pages), std::vector<std::string>{"Event=EndOfJob;"});
  }
}

}  // namespace
