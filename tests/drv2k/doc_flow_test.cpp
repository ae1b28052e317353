// The job's frame: start of document, start of page, end of document, and
// the total page count taken from the spooler's queue.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "drv2k/flow/doc_flow.h"
#include "drv2k/flow/job_state.h"
#include "drv2k/flow/job_turn.h"
#include "drv2k/flow/job_totals.h"
#include "platform/spooler/jobs.h"
#include "platform/spooler/sim/job_queue.h"
#include "platform/spooler/sim/spooler_admin.h"
#include "platform/win/sync.h"
#include "tests/drv2k/support/page_host.h"
#include "tools/decode-jobstream/job_pages.h"
#include "tools/decode-jobstream/jobstream_parse.h"

namespace {

// The tested build's printer model as the spooler names its driver.
constexpr const char16_t* kModel = kTestedBuild.driverName;
constexpr const char16_t* kOtherCaseModel = ForBuild(u"d4710lw", u"d4710lw_net");
constexpr const char16_t* kOtherBuildModel = ForBuild(u"D4710LW_NET", u"D4710LW");


class DocFlow : public ::testing::Test {
 protected:
  BOOL StartDoc(const char16_t* name, DWORD jobId = 0) {
    std::u16string copy = name != nullptr ? name : u"";
    return OEMStartDoc(&host.surface, name != nullptr ? copy.data() : nullptr, jobId);
  }

  static void AddPrinter(const char16_t* name, const char16_t* driver) {
    ASSERT_TRUE(SpoolerAddPrinter({name, driver, u"USB001", PRINTER_ATTRIBUTE_LOCAL, {}}));
  }
  static DWORD AddJob(const char16_t* printer, DWORD status, DWORD pages) {
    return SpoolerAddJob({0, printer, u"doc", status, pages});
  }

  std::string Log(const char* line) { return ProfileValue(kPrintLogFile, u"PRINTLOG", Utf8ToUtf16(line).c_str()); }

  FakePageHost host;
};

TEST_F(DocFlow, StartDocNamesTheJobReadsItsSwitchesAndHandsOnTheHostsAnswer) {
  SetProfileValue(kSettingsFile, u"DRVDRV", u"SAVEFILE", u"1");
  host.SetBand(40, 3, BMF_24BPP, 0x11);
  host.answer = 7;
  g_JobState.nupRotateDone = true;  // left by the previous job

  EXPECT_EQ(StartDoc(u"Quarterly report", 42), 7);

  EXPECT_FALSE(g_JobState.nupRotateDone);
  EXPECT_EQ(Utf16ToUtf8(WideView(g_JobState.jobName)), "Quarterly report");
  EXPECT_EQ(g_JobState.jobId, 42u);
  EXPECT_TRUE(g_JobState.saveFiles);
  EXPECT_EQ(WideView(g_JobState.logPath), kPrintLogFile);
  EXPECT_EQ(ProfileValue(kSettingsFile, u"PRINT", u"strDocmentName"), "Quarterly report");
  EXPECT_EQ(Log("1"), "(1)OEMStartDoc");
  EXPECT_EQ(Log("2"), "job name is Quarterly report");
  // No printer of the model: the total is taken as one page.
  EXPECT_EQ(g_JobState.Totalpages, 1u);
  EXPECT_FALSE(g_JobState.needTotalPages);
  EXPECT_EQ(host.calls, std::vector<std::string>{"StartDoc Quarterly report 42"});

  // The surface is cleared in one-bit rows over its height, whatever its format.
  const size_t oneBitBytes = (40 + 31) / 32 * 4 * 3;
  for (size_t i = 0; i < host.bits.size(); ++i) ASSERT_EQ(host.bits[i], i < oneBitBytes ? 0xFF : 0x11) << i;
}

TEST_F(DocFlow, DocumentNamesEmptyMissingAndTooLong) {
  ASSERT_TRUE(StartDoc(u""));
  EXPECT_EQ(Utf16ToUtf8(WideView(g_JobState.jobName)), "Java Printing");
  EXPECT_EQ(ProfileValue(kSettingsFile, u"PRINT", u"strDocmentName"), "");

  SetProfileValue(kSettingsFile, u"DRVDRV", u"SAVEFILE", u"1");
  ASSERT_TRUE(StartDoc(nullptr, 17));
  EXPECT_EQ(g_JobState.jobId, 17u);
  EXPECT_EQ(Utf16ToUtf8(WideView(g_JobState.jobName)), "Java Printing");
  EXPECT_FALSE(g_JobState.saveFiles);  // still the previous document's switch
  EXPECT_EQ(WideView(g_JobState.logPath), kPrintLogFile);

  // A name longer than the job-name buffer is cut to fit; a line break
  // cannot start a key of its own in the settings file or the print log.
  std::u16string longName(300, u'x');
  longName[5] = u'\n';
  ASSERT_TRUE(StartDoc(longName.c_str()));
  EXPECT_EQ(WideView(g_JobState.jobName), std::u16string(258, u'x'));
  EXPECT_EQ(ProfileValue(kSettingsFile, u"PRINT", u"strDocmentName"), std::string(299, 'x'));
}

TEST_F(DocFlow, TotalIsFetchedOncePerJobAndTheJobEndResetsTheCounters) {
  ASSERT_TRUE(StartDoc(u"first"));
  g_JobState.sPageNum = 3;
  AddPrinter(u"Desk", kModel);
  AddJob(u"Desk", JOB_STATUS_PRINTING, 9);
  // A second start without an end keeps counting and does not ask again.
  ASSERT_TRUE(StartDoc(u"second"));
  EXPECT_EQ(g_JobState.sPageNum, 3);
  EXPECT_EQ(g_JobState.Totalpages, 1u);

  host.device.writes.clear();
  host.answer = 5;
  EXPECT_EQ(OEMEndDoc(&host.surface, 0), 5);
  EXPECT_EQ(host.device.writes, std::vector<std::string>{"Event=EndOfJob;"});
  EXPECT_EQ(g_JobState.sPageNum, 0);
  EXPECT_EQ(g_JobState.Totalpages, 0u);
  EXPECT_TRUE(g_JobState.jobEnded);
  EXPECT_TRUE(g_JobState.needTotalPages);
  EXPECT_EQ(Log("5"), "(4)OEMEndDoc");

  ASSERT_TRUE(StartDoc(u"third"));
  EXPECT_EQ(g_JobState.Totalpages, 9u);
}

TEST_F(DocFlow, StartPageLeavesBandingToTheHostAndHandsOn) {
  ASSERT_TRUE(StartDoc(u"doc"));
  host.pdev.fBanding = 1;
  host.device.devmode.dmPaperSize = 9;
  host.answer = 3;
  EXPECT_EQ(OEMStartPage(&host.surface), 3);
  EXPECT_EQ(host.pdev.fBanding, 0);
  EXPECT_EQ(Log("3"), "(2)OEMStartPage");
  EXPECT_EQ(host.calls.back(), "StartPage");
}

// Each record as "key=value", data records as "data" (their bytes are the
// page's raster, checked by decoding).
std::vector<std::string> RecordTexts(const std::vector<JobRecord>& records) {
  std::vector<std::string> texts;
  for (const JobRecord& r : records) texts.push_back(r.isData ? "data" : r.key + "=" + r.value);
  return texts;
}

// A job's stream holds each printed page's records in order and then the
// job's end; a page whose file cannot be written fails its band, leaves no
// records, and the job that the host then ends as aborted keeps the pages
// printed before it.
TEST_F(DocFlow, ATwoPageJobWritesEachPagesRecordsThenTheJobEnd) {
  host.device.devmode.dmOrientation = 1;
  host.device.devmode.dmPaperSize = 9;
  host.device.devmode.dmColor = 2;
  host.device.devmode.dmDuplex = 1;
  OEMDEV oem;
  oem.ulVertRes = 60;
  oem.Resolution = 600;
  oem.TopMargin = 5;
  oem.LeftMargin = -3;
  host.device.SetPrivateDevmode(oem);
  const auto page = [](LONG x, LONG y) {
    return (x / 10 + y / 10) % 2 ? std::array<BYTE, 3>{0, 0, 0} : std::array<BYTE, 3>{255, 255, 255};
  };
  for (const bool secondPageFails : {false, true}) {
    SCOPED_TRACE(secondPageFails ? "the second page fails" : "both pages print");
    host.device.writes.clear();
    ASSERT_TRUE(StartDoc(u"two pages", 4));
    ASSERT_TRUE(host.PrintBandedPage(100, 20, 3, page));
    if (secondPageFails) {
      const std::u16string kSecondPageFile = TempFolderFile(kTestedBuild.pageBitmapStem, 1, u".bmp");
      ASSERT_TRUE(CreateDirectoryW(kSecondPageFile.c_str(), nullptr));
      EXPECT_FALSE(host.PrintBandedPage(100, 30, 2, page));
      ASSERT_TRUE(RemoveDirectoryW(kSecondPageFile.c_str()));
    } else {
      ASSERT_TRUE(host.PrintBandedPage(100, 30, 2, page));
    }
    ASSERT_TRUE(OEMEndDoc(&host.surface, secondPageFails ? ED_ABORTDOC : 0));

    const std::vector<uint8_t> stream = host.device.Stream();
    const ParsedJobStream parsed = ParseJobStream(stream);
    ASSERT_FALSE(parsed.error.has_value()) << parsed.error->message;
    const std::vector<std::vector<uint8_t>> rasters = PageRasters(parsed.records);
    ASSERT_EQ(rasters.size(), secondPageFails ? 1u : 2u);
    std::vector<std::string> expected;
    for (const auto& raster : rasters) {
      const std::vector<std::string> head = {"MediaSize=na_a4_210x297mm", "Origin.Top=+50", "Origin.Left=-30",
                                             "RasterObject.Width=128", "RasterObject.Height=60"};
      expected.insert(expected.end(), head.begin(), head.end());
      expected.insert(expected.end(), (raster.size() + 32767) / 32768, "data");
      expected.push_back("NumberOfDots=" + std::to_string(raster.size()));
      expected.push_back("Event=EndOfPage");
    }
    expected.push_back("Event=EndOfJob");
    EXPECT_EQ(RecordTexts(parsed.records), expected);

    const TestPage drawn = TestPage::Drawn(100, 60, [&](LONG x, LONG y) { return page(x, y)[0] == 0; });
    for (const DecodedJbig& decoded : DecodePages(parsed.records)) {
      ASSERT_TRUE(decoded.ok) << decoded.error;
      EXPECT_EQ(PixelsDiffering(drawn, decoded.image), 0u);
    }
  }
}

// Whether another thread could take the machine's job turn now.
bool TurnIsFree() {
  bool free = false;
  std::thread([&] {
    HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, kJobTurnMutex);
    if (mutex == nullptr) {
      free = true;
      return;
    }
    free = WaitForSingleObject(mutex, 0) == WAIT_OBJECT_0;
    if (free) ReleaseMutex(mutex);
    CloseHandle(mutex);
  }).join();
  return free;
}

// A job holds the machine's turn from the start of its document to its end,
// or until its device is disabled in the middle of it.
TEST_F(DocFlow, AJobHoldsTheMachinesTurnFromStartToEndOfItsDocument) {
  EXPECT_TRUE(TurnIsFree());
  ASSERT_TRUE(StartDoc(u"first"));
  EXPECT_FALSE(TurnIsFree());
  ASSERT_TRUE(StartDoc(u"again, without an end"));
  ASSERT_TRUE(OEMEndDoc(&host.surface, 0));
  EXPECT_TRUE(TurnIsFree());

  ASSERT_TRUE(StartDoc(u"second"));
  EXPECT_FALSE(TurnIsFree());
  OEMPDEV* pdev = new OEMPDEV{};
  DEVOBJ device{};
  device.pdevOEM = pdev;
  OEMDisablePDEV(&device);
  EXPECT_TRUE(TurnIsFree());
}

// The spooler's queue as GetJobTotalPages reads it.
struct QueueCase {
  const char* name;
  std::vector<std::pair<const char16_t*, const char16_t*>> printers;  // name, driver
  std::vector<std::tuple<const char16_t*, DWORD, DWORD>> jobs;        // printer, status, pages
  DWORD documentJob;
  DWORD expected;
};

TEST_F(DocFlow, TotalPagesFromTheQueue) {
  const QueueCase cases[] = {
      {"no printer of the model", {{u"Other", u"Other Driver"}}, {{u"Other", JOB_STATUS_PRINTING, 4}}, 0, 0},
      {"a printer of the other build", {{u"A", kOtherBuildModel}}, {{u"A", JOB_STATUS_PRINTING, 4}}, 0, 0},
      {"no printing or spooling job", {{u"A", kModel}}, {{u"A", JOB_STATUS_PAUSED, 4}}, 0, 0},
      {"last printing or spooling job",
       {{u"A", kModel}},
       {{u"A", JOB_STATUS_SPOOLING, 4}, {u"A", JOB_STATUS_PRINTING, 6}, {u"A", JOB_STATUS_PRINTED, 8}},
       0,
       6},
      {"the later printer of the model",
       {{u"A", kModel}, {u"B", kOtherCaseModel}, {u"C", kModel}},
       {{u"A", JOB_STATUS_PRINTING, 4}, {u"C", JOB_STATUS_PRINTING, 7}},
       0,
       7},
      {"the document's own job, whatever its status",
       {{u"A", kModel}},
       {{u"A", JOB_STATUS_PAUSED, 11}, {u"A", JOB_STATUS_PRINTING, 6}},
       1,
       11},
      {"a job id the queue does not list", {{u"A", kModel}}, {{u"A", JOB_STATUS_SPOOLING, 5}}, 99, 5},
      {"a lower-case driver name last in the table is not the model",
       {{u"A", kModel}, {u"B", kOtherCaseModel}},
       {{u"A", JOB_STATUS_PRINTING, 7}, {u"B", JOB_STATUS_PRINTING, 4}},
       0,
       7},
      // Job ids 1 and 2: the document's job is the first, on the first printer.
      {"the document's job on the first of two printers",
       {{u"A", kModel}, {u"C", kModel}},
       {{u"A", JOB_STATUS_PRINTING, 11}, {u"C", JOB_STATUS_PRINTING, 6}},
       1,
       11},
  };
  for (const QueueCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedMachineRoot root;
    for (const auto& [name, driver] : c.printers) AddPrinter(name, driver);
    for (const auto& [printer, status, pages] : c.jobs) AddJob(printer, status, pages);
    g_JobState.jobId = c.documentJob;
    EXPECT_EQ(GetJobTotalPages(), c.expected);
  }
}

TEST_F(DocFlow, PrinterJobsAreHandedOutWithTheirCount) {
  AddPrinter(u"A", kModel);
  AddJob(u"A", JOB_STATUS_PRINTING, 2);
  AddJob(u"A", JOB_STATUS_SPOOLING, 3);
  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"A"), &printer, nullptr));
  std::vector<BYTE> jobs;
  DWORD count = 0;
  ASSERT_TRUE(GetPrinterJobs(printer, jobs, count));
  ASSERT_EQ(count, 2u);
  EXPECT_EQ(reinterpret_cast<const JOB_INFO_2W*>(jobs.data())[1].TotalPages, 3u);
  ClosePrinter(printer);
  EXPECT_FALSE(GetPrinterJobs(printer, jobs, count));
}

}  // namespace
