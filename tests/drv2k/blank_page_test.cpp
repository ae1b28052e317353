// The manual-duplex blank page written at the end of a document, in both
// builds: the USB build encodes it, the network build sends a stored page
// for the widths it knows and applies its own odd-page test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drv2k/flow/job_state.h"
#include "platform/spooler/jobs.h"
#include "platform/spooler/sim/job_queue.h"
#include "platform/spooler/sim/spooler_admin.h"
#include "platform/win/sim/debug_capture.h"
#include "platform/win/sim/machine.h"
#include "tests/drv2k/support/page_host.h"
#include "tests/support/tested_build.h"
#include "tools/decode-jobstream/job_pages.h"
#include "tools/decode-jobstream/jobstream_parse.h"

namespace {

constexpr DWORD kJobId = 1;
constexpr char16_t kBlankJbigFile[] = u"C:\\Windows\\Temp\\blankJbig-0.jbg";

enum class Blank { kNone, kEncoded, kStored };

struct StoredSize {
  uint32_t xd, yd, l0;
};

void PutBigEndian(std::vector<uint8_t>& bytes, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(value >> shift));
}

// An all-white page as JBIG-KIT writes it at its defaults: the header with
// DL 0, D 0, P 1, XD, YD, L0, MX 8, MY 0, order 3, options 0x1C, then one
// empty stripe (FF 02) per stripe.
std::vector<uint8_t> WhitePage(StoredSize size) {
  std::vector<uint8_t> bytes{0, 0, 1, 0};
  PutBigEndian(bytes, size.xd);
  PutBigEndian(bytes, size.yd);
  PutBigEndian(bytes, size.l0);
  bytes.insert(bytes.end(), {8, 0, 3, 0x1C});
  for (uint32_t stripe = 0; stripe < (size.yd + size.l0 - 1) / size.l0; ++stripe) bytes.insert(bytes.end(), {0xFF, 0x02});
  return bytes;
}

class BlankPage : public ::testing::Test {
 protected:
  // A job of `written` pages ended. queuePages is the page count the spooler
  // gives the job (0: the queue has no job, so the total fetched at the
  // start, startTotal, stays).
  std::vector<std::string> EndJob(SHORT dsided, SHORT written, DWORD queuePages, DWORD startTotal = 1,
                                  USHORT width = 100, USHORT height = 50) {
    OEMDEV oem;
    oem.DSided = dsided;
    oem.TopMargin = 2;
    host.device.SetPrivateDevmode(oem);
    EXPECT_TRUE(SpoolerAddPrinter({u"Desk", kTestedBuild.driverName, u"USB001", PRINTER_ATTRIBUTE_LOCAL, {}}));
    if (queuePages != 0) {
      EXPECT_EQ(SpoolerAddJob({0, u"Desk", u"doc", JOB_STATUS_PRINTING, queuePages}), kJobId);
    }
    std::u16string name = u"doc";
    EXPECT_TRUE(OEMStartDoc(&host.surface, name.data(), kJobId));
    g_JobState.Totalpages = startTotal;
    g_JobState.sPageNum = written;
    g_JobState.lastWidth = width;
    g_JobState.lastHeight = height;
    ended = OEMEndDoc(&host.surface, 0);
    return host.device.writes;
  }

  // A new machine for the next case, with the folders the plug-in writes to.
  void FreshMachine() {
    CreateDirectoryW(u"C:\\Windows", nullptr);
    CreateDirectoryW(u"C:\\Windows\\Temp", nullptr);
    CreateDataFolder();
    host.device.writes.clear();
  }

  FakePageHost host;
  BOOL ended = FALSE;  // what the end-of-document hook answered
};

struct Case {
  const char* name;
  SHORT dsided, written;
  DWORD queuePages, startTotal;
  USHORT width, height;
  Blank usb, network;
  StoredSize stored;  // the network build's stored page, when it sends one
};

constexpr StoredSize kA4{4960, 7008, 128};

const Case kCases[] = {
    {"an odd job on A4", 1, 3, 1, 1, 4960, 7016, Blank::kEncoded, Blank::kStored, kA4},
    {"width 3008 sends its page as stored", 1, 1, 1, 1, 3008, 4300, Blank::kEncoded, Blank::kStored, {2816, 4062, 116}},
    {"width 2464", 1, 1, 1, 1, 2464, 3500, Blank::kEncoded, Blank::kStored, {2464, 3488, 99}},
    {"width 5088", 1, 1, 1, 1, 5088, 6600, Blank::kEncoded, Blank::kStored, {5088, 6592, 128}},
    {"an unbanded A4 page's width has no stored page", 1, 3, 1, 1, 4768, 6800, Blank::kEncoded, Blank::kEncoded, {}},
    {"width 100", 1, 1, 1, 1, 100, 50, Blank::kEncoded, Blank::kEncoded, {}},
    {"no job queued, 3 pages of 3", 1, 3, 0, 3, 4960, 7016, Blank::kEncoded, Blank::kStored, kA4},
    {"no job queued, 5 pages of 3", 1, 5, 0, 3, 4960, 7016, Blank::kNone, Blank::kStored, kA4},
    {"no job queued, 6 pages of 3", 1, 6, 0, 3, 4960, 7016, Blank::kEncoded, Blank::kNone, {}},
    {"no job queued, an even total", 1, 3, 0, 2, 4960, 7016, Blank::kNone, Blank::kNone, {}},
    {"no job queued, fewer pages than the total", 1, 1, 0, 3, 4960, 7016, Blank::kNone, Blank::kNone, {}},
    {"an even job", 1, 4, 1, 1, 4960, 7016, Blank::kNone, Blank::kNone, {}},
    {"manual duplex off", 0, 3, 1, 1, 4960, 7016, Blank::kNone, Blank::kNone, {}},
    {"no page written", 1, 0, 1, 1, 4960, 7016, Blank::kNone, Blank::kNone, {}},
    {"the spooler knows more pages to come", 1, 3, 2, 1, 4960, 7016, Blank::kNone, Blank::kNone, {}},
};

TEST_F(BlankPage, FollowsAnOddManualDuplexJobWithTheBuildsWhitePage) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ScopedMachineRoot root;
    FreshMachine();
    const std::vector<std::string> writes = EndJob(c.dsided, c.written, c.queuePages, c.startTotal, c.width, c.height);
    EXPECT_EQ(g_JobState.sPageNum, 0);  // the job has ended
    EXPECT_TRUE(ended);
    const Blank expected = ForBuild(c.usb, c.network);
    if (expected == Blank::kNone) {
      EXPECT_EQ(writes, std::vector<std::string>{"Event=EndOfJob;"});
      continue;
    }
    ASSERT_EQ(writes.size(), 10u);
    const std::vector<std::string> head(writes.begin(), writes.begin() + 7);
    EXPECT_EQ(head, (std::vector<std::string>{"Event=EvenPage;", "Origin.Top=+20;", "Origin.Left=+0;",
                                              "RasterObject.Compression=JBIG;",
                                              "RasterObject.Width=" + std::to_string(c.width) + ";",
                                              "RasterObject.Height=" + std::to_string(c.height) + ";",
                                              "RasterObject.Planes=000000,1P0000;RasterObject.BitsPerPixel=1;"}));
    EXPECT_EQ(writes[8], "Event=EndOfPage;");
    EXPECT_EQ(writes[9], "Event=EndOfJob;");

    // One data record with the whole image.
    const std::vector<uint8_t> stream(writes[7].begin(), writes[7].end());
    const ParsedJobStream parsed = ParseJobStream(stream);
    ASSERT_EQ(parsed.records.size(), 1u);
    const std::vector<uint8_t> data(parsed.records[0].data.begin(), parsed.records[0].data.end());
    if (expected == Blank::kStored) {
      EXPECT_EQ(data, WhitePage(c.stored));
    } else {
      const DecodedJbig image = DecodeJbig(data);
      ASSERT_TRUE(image.ok) << image.error;
      EXPECT_EQ(image.image.width, (c.width + 31u) / 32 * 32);
      EXPECT_EQ(image.image.height, c.height);
      EXPECT_EQ(std::count(image.image.bits.begin(), image.image.bits.end(), 0),
                static_cast<long>(image.image.bits.size()));
    }
    // Only the USB build encodes through a file, which it leaves in place.
    EXPECT_EQ(std::filesystem::exists(*MapWindowsPath(kBlankJbigFile)), !kTestedBuild.network);
  }
}

// A blank page that is due but cannot be made (its JBIG file's name is taken
// by a folder) fails the job in the USB build rather than leave the turned
// stack a sheet short: nothing of the page is written, the job still ends.
// The network build makes its page without that file.
TEST_F(BlankPage, APageThatCannotBeMadeFailsTheJob) {
  FreshMachine();
  ASSERT_TRUE(CreateDirectoryW(kBlankJbigFile, nullptr));
  const std::vector<std::string> writes = EndJob(1, 3, 1, 1, 4768, 6800);
  EXPECT_EQ(ended, ForBuild(FALSE, TRUE));
  EXPECT_EQ(writes.size(), ForBuild(1u, 10u));
  EXPECT_EQ(writes.back(), "Event=EndOfJob;");
  EXPECT_EQ(g_JobState.sPageNum, 0);
}

// The network build traces the settled total and the manual-duplex check;
// the USB build only the page that is due, and it echoes the page's records
// (the data record by its prefix), which the network build never does.
TEST_F(BlankPage, DecisionIsTracedAsTheBuildDoes) {
  struct DebugCase {
    const char* name;
    SHORT written;
    std::vector<std::string> usb, network;
  } cases[] = {
      {"a page is due", 3, {"OEMUNI:  23333send"}, {"OEMUNI:  Totalpages 3.\r\n", "OEMUNI:  23333send1111"}},
      {"none is due", 4, {}, {"OEMUNI:  Totalpages 4.\r\n", "OEMUNI:  23333send1111"}},
  };
  for (const DebugCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedMachineRoot root;
    FreshMachine();
    DebugCapture capture;
    EndJob(1, c.written, 1);
    std::vector<std::string> decision;
    int dataPrefixEchoes = 0, echoes = 0;
    for (const std::string& line : capture.Lines()) {
      if (line.find("Totalpages ") != std::string::npos || line.find("23333send") != std::string::npos)
        decision.push_back(line);
      echoes += line.rfind("OEMUNI:  << ", 0) == 0;
      dataPrefixEchoes += line.rfind("OEMUNI:  << szCommand=RasterObject.Data#", 0) == 0;
    }
    EXPECT_EQ(decision, ForBuild(c.usb, c.network));
    const bool due = !c.usb.empty();
    EXPECT_EQ(dataPrefixEchoes, ForBuild(due ? 1 : 0, 0));
    if (kTestedBuild.network) {
      EXPECT_EQ(echoes, 0);
    }
  }
}

}  // namespace
