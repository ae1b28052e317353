// How many pages the job has, as the print spooler knows it.
#pragma once

#include <vector>

#include "platform/win/types.h"

// The total page count of the document's job (its id kept in the job state)
// when the queue of any printer of this build's model lists it; otherwise
// that of the last printing or spooling job in the queue of the model's last
// printer. 0 when the spooler cannot say.
DWORD GetJobTotalPages();

// The printer's queue at level 2: jobCount JOB_INFO_2W records at the start
// of jobs. FALSE, with nothing handed out, when any spooler call fails.
BOOL GetPrinterJobs(HANDLE hPrinter, std::vector<BYTE>& jobs, DWORD& jobCount);

// The job state's Totalpages from the spooler (at least 1) when the next
// fetch is due; then no fetch is due until the job ends.
void FetchTotalPagesWhenDue();
