// The job's frame: what the start-of-document, start-of-page and
// end-of-document hooks do before they hand the call on to Unidrv.
#pragma once

#include <cstddef>

#include "platform/unidrv/ddi.h"
#include "platform/win/types.h"

// The name a job without a document name goes by.
constexpr char16_t kUnnamedJobName[] = u"Java Printing";

// Starts the job state of a document: its job id; its name, switches and
// log file (kept from the previous document when the host gives no name); a
// white surface; and the total page count when it is due.
void BeginDocument(SURFOBJ* pso, LPCWSTR docName, DWORD jobId);

// The page's settings into the settings file; the page is not banded until
// the host starts banding it.
void BeginPage(SURFOBJ* pso);

// The manual-duplex blank page when one is due, the job's end record, and
// the job state back to between jobs; false when the blank page was due but
// could not be made (the job's end is written all the same).
bool FinishDocument(SURFOBJ* pso);

// The surface's first byteCount bytes of pixel memory (at most its own
// byte count) := 0xFF.
void FillSurfaceWhite(SURFOBJ* pso, size_t byteCount);

// The surface's rows white, as many as a one-bit page of its size has, with
// the debug lines that frame it.
void ClearImageBuffer(SURFOBJ* pso);
