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

// Opens every printer of this build's model in turn and keeps the last one.
bool OpenLastModelPrinter(PrinterHolder& printer) {
  DWORD count = 0;
  const auto buffer = LocalPrinters(count);
  if (!buffer) return false;
  const std::span infos(reinterpret_cast<const PRINTER_INFO_2W*>(buffer->data()), count);
  for (const PRINTER_INFO_2W& info : infos) {
    if (WideView(info.pDriverName) != g_RenderBuild.driverName) continue;
    if (!OpenPrinterW(info.pPrinterName, printer.put(), nullptr)) {
      DBGMSG(DBG_WARNING, DLLTEXT("OpenPrinter err.\r\n"));
      return false;
    }
  }
  return true;
}

// The document's own job when listed; else the last printing or spooling one.
DWORD PagesOfJob(std::span<const JOB_INFO_2W> jobs, DWORD documentJobId) {
  for (const JOB_INFO_2W& job : jobs) {
    if (documentJobId != 0 && job.JobId == documentJobId) return job.TotalPages;
  }
  DWORD pages = 0;
  for (size_t i = 0; i < jobs.size(); ++i) {
    if ((jobs[i].Status & (JOB_STATUS_PRINTING | JOB_STATUS_SPOOLING)) == 0) continue;
    pages = jobs[i].TotalPages;
    DBGMSG(DBG_WARNING, DLLTEXT("dwPage %d JOBID %d.\r\n"), pages, static_cast<int>(i));
  }
  return pages;
}

}  // namespace

DWORD GetJobTotalPages() {
  PrinterHolder printer;
  if (!OpenLastModelPrinter(printer)) return 0;
  std::vector<BYTE> jobs;
  DWORD count = 0;
  if (printer.get() == nullptr || !GetPrinterJobs(printer.get(), jobs, count)) {
    DBGMSG(DBG_WARNING, DLLTEXT("GetJobs err.\r\n"));
    return 0;
  }
  return PagesOfJob({reinterpret_cast<const JOB_INFO_2W*>(jobs.data()), count}, g_JobState.jobId);
}

BOOL GetPrinterJobs(HANDLE hPrinter, std::vector<BYTE>& jobs, DWORD& jobCount) {
  std::vector<BYTE> printer;
  const bool described = QuerySpoolerBuffer(printer, [&](LPBYTE buffer, DWORD size, LPDWORD needed) {
    return GetPrinterW(hPrinter, 2, buffer, size, needed);
  });
  if (!described || printer.size() < sizeof(PRINTER_INFO_2W)) return FALSE;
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
  g_JobState.Totalpages = total != 0 ? total : 1;
  g_JobState.needTotalPages = false;
}
