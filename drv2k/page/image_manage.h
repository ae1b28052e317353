// Banded page assembly: after the last band, the page is read back from its
// page bitmap file, processed (fixed-pattern replacement, turns, watermark,
// zoom, the test-job rule and the 180-degree setting), encoded with JBIG and sent with its records.
#pragma once

#include "platform/unidrv/ddi.h"
#include "platform/win/types.h"

// TRUE when the page was sent. FALSE, with an error line and without a
// single record of the page in the stream, when its bitmap file cannot be
// read or its JBIG encoding cannot be made or read back; the page counter
// then stays where it is.
BOOL ImageManage(SURFOBJ* pso);
