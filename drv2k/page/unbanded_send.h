// A finished unbanded page encoded with JBIG and written to the job.
#pragma once

#include "drv2k/page/image_processing.h"

// The test-job rule, then the page (bit 1 = white, bottom row first) turned
// into the printer's rows and encoded through the page's JBIG file; the
// page's records follow, as wide as its padded rows. The JBIG bytes go
// through the surface when they fit its memory, else straight from what was
// read back. False, with nothing sent, when the page cannot be encoded or
// read back.
bool SendFinishedPage(const UnbandedPage& page, WorkPage& finished);
