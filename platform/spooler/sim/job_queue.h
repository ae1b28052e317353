// The stand-in spooler's job queues: the operations that queue and list
// jobs, which tests and tools use to play documents that are spooling or
// printing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/win/types.h"

struct SpoolerJob {
  DWORD id = 0;  // given by the spooler when the job is queued
  std::u16string printerName;
  std::u16string document;
  DWORD status = 0;
  DWORD totalPages = 0;
};

// Queues a job at the end of the printer's queue; its id, 0 (with the last
// error set) when there is no such printer or the queue cannot be written.
DWORD SpoolerAddJob(const SpoolerJob& job);
// Takes a job off its queue, as the spooler does once the job has printed;
// FALSE (with the last error set) when no job has that id.
BOOL SpoolerRemoveJob(DWORD id);
// The printer's jobs in queue order; printer names are compared without
// regard to case.
std::vector<SpoolerJob> SpoolerListJobs(std::u16string_view printerName);
