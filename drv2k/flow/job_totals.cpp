/*
 * Asks the print spooler for the job's page count and keeps it in the job state.
 * FetchTotalPagesWhenDue is the gate: it calls GetJobTotalPages only while needTotalPages is set.
 * That walks the printers whose driver name is this build's, reads each queue through
 * GetPrinterJobs and stops at the first one that lists the document's job id. The queue read last
 * is kept for the fallback.
 */
#include "drv2k/flow/job_totals.h"

#include <optional>
#include <span>

#include "common/debug_output.h"
#include "drv2k/build_table.h"
#include "drv2k/flow/job_state.h"
#include "platform/holders/printer_holder.h"
#include "platform/holders/spooler_buffer.h"
#include "platform/spooler/jobs.h"
#include "platform/spooler/winspool.h"
#include "platform/win/strings.h"

namespace {

// The count is filled by the same call that fills the buffer, so it fits the PRINTER_INFO_2W
// records at the buffer's start.
std::optional<std::vector<BYTE>> LocalPrinters(DWORD& count) {
  count = 0;
  std::vector<BYTE> printers;
  if (!QuerySpoolerBuffer(printers, [&](LPBYTE buffer, DWORD size, LPDWORD needed) {
        return EnumPrintersW(PRINTER_ENUM_NAME, nullptr, 2, buffer, size, needed, &count);
      })) {
    DBGMSG(DBG_WARNING, DLLTEXT("GetLastError.\r\n"));
    return std::nullopt;
  }
  if (printers.empty()) {
    DBGMSG(DBG_WARNING, DLLTEXT("pcbNeeded == 0.\r\n"));
    return std::nullopt;
  }
  return printers;
}

// A printer's queue as read through its handle: the job records point into
// the buffer.
struct PrinterQueue {
  std::vector<BYTE> buffer;
  DWORD count = 0;
  std::span<const JOB_INFO_2W> Jobs() const { return {reinterpret_cast<const JOB_INFO_2W*>(buffer.data()), count}; }
};

// Id 0 means that no job id is known, so it matches nothing and the fallback decides.
std::optional<DWORD> PagesOfDocumentJob(const PrinterQueue& queue, DWORD documentJobId) {
  if (documentJobId == 0) return std::nullopt;
  for (const JOB_INFO_2W& job : queue.Jobs()) {
    if (job.JobId == documentJobId) return job.TotalPages;
  }
  return std::nullopt;
}

// Later matches overwrite earlier ones: with a printing job of 3 pages followed by a spooling job
// of 7, the result is 7. It is 0 when no job is active.
DWORD PagesOfLastActiveJob(const PrinterQueue& queue) {
  const std::span<const JOB_INFO_2W> jobs = queue.Jobs();
  DWORD pages = 0;
  for (size_t i = 0; i < jobs.size(); ++i) {
    if ((jobs[i].Status & (JOB_STATUS_PRINTING | JOB_STATUS_SPOOLING)) == 0) continue;
    pages = jobs[i].TotalPages;
    DBGMSG(DBG_WARNING, DLLTEXT("dwPage %d JOBID %d.\r\n"), pages, static_cast<int>(i));
  }
  return pages;
}

}  // namespace

// Job ids are unique on the machine, so the document's own job is looked for
// on every printer of the model before any other job counts: a job of
// another printer of the model must not set this document's odd and even
// pages. Without it, the last printer's last printing or spooling job.
DWORD GetJobTotalPages() {
  DWORD count = 0;
  const auto buffer = LocalPrinters(count);
  if (!buffer) return 0;
  const std::span infos(reinterpret_cast<const PRINTER_INFO_2W*>(buffer->data()), count);
  std::optional<PrinterQueue> last;
  for (const PRINTER_INFO_2W& info : infos) {
    if (WideView(info.pDriverName) != g_RenderBuild.driverName) continue;
    PrinterHolder printer;
    if (!OpenPrinterW(info.pPrinterName, printer.put(), nullptr)) {
      DBGMSG(DBG_WARNING, DLLTEXT("OpenPrinter err.\r\n"));
      return 0;
    }
    PrinterQueue queue;
    // Dropped before the queue is read, so that a failed read leaves no fallback from an earlier
    // printer.
    last.reset();
    if (!GetPrinterJobs(printer.get(), queue.buffer, queue.count)) continue;
    if (const auto pages = PagesOfDocumentJob(queue, g_JobState.jobId)) return *pages;
    last = std::move(queue);
  }
  if (!last) {
    DBGMSG(DBG_WARNING, DLLTEXT("GetJobs err.\r\n"));
    return 0;
  }
  return PagesOfLastActiveJob(*last);
}

BOOL GetPrinterJobs(HANDLE hPrinter, std::vector<BYTE>& jobs, DWORD& jobCount) {
  std::vector<BYTE> printer;
  const bool described = QuerySpoolerBuffer(printer, [&](LPBYTE buffer, DWORD size, LPDWORD needed) {
    return GetPrinterW(hPrinter, 2, buffer, size, needed);
  });
  if (!described || printer.size() < sizeof(PRINTER_INFO_2W)) return FALSE;
  // The printer's own job count is the most records EnumJobsW is asked for; the number it really
  // returned is what the caller gets.
  const DWORD queued = reinterpret_cast<const PRINTER_INFO_2W*>(printer.data())->cJobs;

  DWORD returned = 0;
  if (!QuerySpoolerBuffer(jobs, [&](LPBYTE buffer, DWORD size, LPDWORD needed) {
        return EnumJobsW(hPrinter, 0, queued, 2, buffer, size, needed, &returned);
      })) {
    return FALSE;
  }
  jobCount = returned;
  return TRUE;
}

void FetchTotalPagesWhenDue() {
  if (!g_JobState.needTotalPages) return;
  const DWORD total = GetJobTotalPages();
  // An unknown total of 0 is stored as 1, and the flag is cleared even then, so the spooler is not
  // asked again for this job.
  g_JobState.Totalpages = total != 0 ? total : 1;
  g_JobState.needTotalPages = false;
}
