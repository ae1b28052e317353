/*
 * Queues print jobs through the spooler's admin calls and checks what comes back through a printer
 * handle, through the admin listing and in the text file that holds the queue. The fixture adds
 * two printers and three jobs and opens one of the printers, so the tests start from known job
 * ids. Some tests then change the queue by admin calls, while others rewrite the state file
 * themselves and let the next listing read it. The last ones cover jobs whose process has ended
 * and threads that add jobs at the same time.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <thread>
#include <vector>

#include "platform/spooler/jobs.h"
#include "platform/spooler/sim/job_client.h"
#include "platform/spooler/sim/job_queue.h"
#include "platform/spooler/sim/spooler_admin.h"
#include "platform/spooler/winspool.h"
#include "platform/win/files.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/sim/machine.h"
#include "platform/win/sim/testing.h"
#include "platform/win/strings.h"

namespace {

// Both queues draw ids from one sequence: Desk holds jobs 1 and 3 and Hall holds job 2. The tests
// count on these numbers, so the order of the additions matters.
class Jobs : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SpoolerAddPrinter({u"Desk", u"D4710LW", u"USB001", PRINTER_ATTRIBUTE_LOCAL, {}}));
    ASSERT_TRUE(SpoolerAddPrinter({u"Hall", u"Other", u"LPT1:", PRINTER_ATTRIBUTE_LOCAL, {}}));
    // The id passed in is 0 and the one given is returned. The tab in the title would split a
    // field of the queue file, where tabs separate fields; it reads back as a blank.
    ASSERT_EQ(SpoolerAddJob({0, u"Desk", u"Report\tdraft", JOB_STATUS_SPOOLING, 3}), 1u);
    ASSERT_EQ(SpoolerAddJob({0, u"Hall", u"Other queue", JOB_STATUS_PRINTING, 9}), 2u);
    ASSERT_EQ(SpoolerAddJob({0, u"desk", u"Letter", JOB_STATUS_PRINTING | JOB_STATUS_PAUSED, 12}), 3u);
    ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"Desk"), &printer_, nullptr));
  }
  void TearDown() override { ClosePrinter(printer_); }

  // Asks for the size with no buffer, then reads. The window must hold at least one job, since an
  // empty one succeeds at once and fails the first expectation. The records point into the
  // returned buffer, so the caller must keep it while reading them.
  std::vector<BYTE> EnumJobs(DWORD first, DWORD count, DWORD* returned) {
    DWORD needed = 0;
    EXPECT_FALSE(EnumJobsW(printer_, first, count, 2, nullptr, 0, &needed, returned));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    std::vector<BYTE> buffer(needed);
    EXPECT_TRUE(EnumJobsW(printer_, first, count, 2, buffer.data(), needed, &needed, returned));
    return buffer;
  }

  ScopedMachineRoot root_;
  HANDLE printer_ = nullptr;
};

TEST_F(Jobs, ListsThePrintersQueueInOrderWithStatusAndPages) {
  DWORD returned = 0;
  std::vector<BYTE> buffer = EnumJobs(0, 10, &returned);
  ASSERT_EQ(returned, 2u);
  const auto* jobs = reinterpret_cast<const JOB_INFO_2W*>(buffer.data());
  EXPECT_EQ(jobs[0].JobId, 1u);
  EXPECT_EQ(WideView(jobs[0].pDocument), u"Report draft");
  EXPECT_EQ(WideView(jobs[0].pPrinterName), u"Desk");
  EXPECT_EQ(WideView(jobs[0].pDriverName), u"D4710LW");
  EXPECT_EQ(jobs[0].Status, JOB_STATUS_SPOOLING);
  EXPECT_EQ(jobs[0].TotalPages, 3u);
  // Position counts from 1 within this printer's queue, so job 3 is at position 2 although another
  // queue's job has the id between.
  EXPECT_EQ(jobs[0].Position, 1u);
  EXPECT_EQ(jobs[1].JobId, 3u);
  EXPECT_EQ(jobs[1].Status, JOB_STATUS_PRINTING | JOB_STATUS_PAUSED);
  EXPECT_EQ(jobs[1].TotalPages, 12u);
  EXPECT_EQ(jobs[1].Position, 2u);
}

TEST_F(Jobs, AnswersTheRequestedWindowOfTheQueue) {
  DWORD returned = 0;
  // The first index counts from 0: skipping one of Desk's two jobs leaves job 3, and asking for
  // five is no error.
  std::vector<BYTE> buffer = EnumJobs(1, 5, &returned);
  ASSERT_EQ(returned, 1u);
  EXPECT_EQ(reinterpret_cast<const JOB_INFO_2W*>(buffer.data())->JobId, 3u);

  DWORD needed = 0;
  // A count of 0, or a start past the end, is a success with no jobs, even with no buffer.
  EXPECT_TRUE(EnumJobsW(printer_, 0, 0, 2, nullptr, 0, &needed, &returned));
  EXPECT_EQ(returned, 0u);
  EXPECT_TRUE(EnumJobsW(printer_, 7, 5, 2, nullptr, 0, &needed, &returned));
  EXPECT_EQ(returned, 0u);
}

TEST_F(Jobs, PrinterLevel2CountsItsJobs) {
  DWORD needed = 0;
  GetPrinterW(printer_, 2, nullptr, 0, &needed);
  std::vector<BYTE> buffer(needed);
  ASSERT_TRUE(GetPrinterW(printer_, 2, buffer.data(), needed, &needed));
  EXPECT_EQ(reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data())->cJobs, 2u);
}

TEST_F(Jobs, APrintedJobLeavesItsQueueAndOnlyIt) {
  ASSERT_TRUE(SpoolerRemoveJob(1));
  std::vector<SpoolerJob> desk = SpoolerListJobs(u"Desk");
  ASSERT_EQ(desk.size(), 1u);
  EXPECT_EQ(desk[0].id, 3u);
  EXPECT_EQ(SpoolerListJobs(u"Hall").size(), 1u);

  EXPECT_FALSE(SpoolerRemoveJob(1));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(Jobs, AQueueFileWrittenWithCrLfReadsAsOneWrittenWithLf) {
  const auto file = MapWindowsPath(u"C:\\Windows\\System32\\spool\\state\\jobs.txt");
  ASSERT_TRUE(file);
  // This replaces the fixture's jobs. The fields are id, status, pages, printer and title; the
  // carriage return must not end up in the title.
  ASSERT_TRUE(WriteFileAtomically(*file, "7\t16\t4\tDesk\tMinutes\r\n"));
  std::vector<SpoolerJob> desk = SpoolerListJobs(u"Desk");
  ASSERT_EQ(desk.size(), 1u);
  EXPECT_EQ(desk[0].document, u"Minutes");
  EXPECT_EQ(desk[0].totalPages, 4u);
}

TEST_F(Jobs, RefusesWhatItCannotServe) {
  DWORD needed = 0, returned = 0;
  EXPECT_FALSE(EnumJobsW(printer_, 0, 5, 1, nullptr, 0, &needed, &returned));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_LEVEL);
  EXPECT_FALSE(EnumJobsW(reinterpret_cast<HANDLE>(0x7777), 0, 5, 2, nullptr, 0, &needed, &returned));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_EQ(SpoolerAddJob({0, u"Nobody", u"x", 0, 1}), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
}

// A job whose process ended without taking it off the queue (interrupted,
// killed) no longer counts and leaves the queue file; a job whose process
// runs, and one that names no process, stay; a line that does not read as a
// job is no job, and stays in the file as it was.
TEST_F(Jobs, AJobWhoseProcessEndedLeavesTheQueue) {
  // The child leaves by _exit so that it runs none of the test program's exit handlers. Waiting
  // for it matters too: until then its id would still name a process.
  const pid_t ended = fork();
  if (ended == 0) _exit(0);
  ASSERT_GT(ended, 0);
  ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
  const JobClient self = ThisProcessAsJobClient();
  // The second case below pairs this process's id with start 1, which is a mismatch only if the
  // real start differs.
  ASSERT_GT(self.started, 1u);
  const std::string pid = std::to_string(getpid());
  struct Case {
    std::string client;  // the line's last field; empty: the line has none
    bool stays;
  } cases[] = {
      {std::to_string(ended) + ":0", false},
      {pid + ":1", false},  // the id now belongs to a process started later
      {JobClientText(self), true},
      {"", true},
      {std::to_string(ended) + ":x", false},  // a damaged line
  };
  const auto file = MapWindowsPath(u"C:\\Windows\\System32\\spool\\state\\jobs.txt");
  ASSERT_TRUE(file);
  std::string text = ReadHostFile(*file).value_or("");
  DWORD id = 10;
  for (const Case& c : cases) text += std::to_string(id++) + "\t16\t36\tDesk\tjob\t" + c.client + "\n";
  // The case with an empty client, id 13, came out with a tab after its title. Taking that tab
  // away gives a line with five fields, and the replacement no longer matches, so the loop ends.
  for (std::string::size_type tab; (tab = text.find("\tjob\t\n")) != std::string::npos;) text.replace(tab, 6, "\tjob\n");
  text += "not a job\n";
  ASSERT_TRUE(WriteFileAtomically(*file, text));

  std::vector<DWORD> expected = {1, 3};
  for (size_t i = 0; i < std::size(cases); ++i)
    if (cases[i].stays) expected.push_back(static_cast<DWORD>(10 + i));
  std::vector<DWORD> listed;
  for (const SpoolerJob& job : SpoolerListJobs(u"Desk")) listed.push_back(job.id);
  EXPECT_EQ(listed, expected);
  // The listing above has itself rewritten the file, with no other call in between.
  const std::string kept = ReadHostFile(*file).value_or("");
  EXPECT_EQ(kept.find(std::to_string(ended) + ":0"), std::string::npos) << kept;
  EXPECT_EQ(kept.find(pid + ":1\n"), std::string::npos) << kept;
  EXPECT_NE(kept.find("13\t16\t36\tDesk\tjob\n"), std::string::npos) << kept;
  EXPECT_NE(kept.find("14\t16\t36\tDesk\tjob\t" + std::to_string(ended) + ":x\n"), std::string::npos) << kept;
  EXPECT_NE(kept.find("\nnot a job\n"), std::string::npos) << kept;
  // The highest id among the jobs left is 13, so the next is 14; the damaged line's 14 does not
  // count as taken.
  EXPECT_EQ(SpoolerAddJob({0, u"Desk", u"next", JOB_STATUS_SPOOLING, 1}), 14u);
}

// Jobs queued at the same time (by documents printing side by side) all stay
// on the queue, each with an id of its own.
TEST_F(Jobs, JobsQueuedTogetherAllStayWithIdsOfTheirOwn) {
  constexpr int kWriters = 8;
  constexpr int kJobsEach = 25;
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([] {
      for (int j = 0; j < kJobsEach; ++j) SpoolerAddJob({0, u"Desk", u"side by side", JOB_STATUS_SPOOLING, 1});
    });
  }
  for (std::thread& writer : writers) writer.join();
  const std::vector<SpoolerJob> queue = SpoolerListJobs(u"Desk");
  std::set<DWORD> ids;
  for (const SpoolerJob& job : queue) ids.insert(job.id);
  // The fixture's 2 jobs and 8 times 25 new ones make 202; a lost update would leave fewer, and a
  // repeated id would make the set smaller than the queue.
  EXPECT_EQ(queue.size(), 2u + kWriters * kJobsEach);
  EXPECT_EQ(ids.size(), queue.size());
}

}  // namespace
