// The blank even page that completes a manual-duplex job with an odd number
// of pages, so that the turned stack prints whole.
#pragma once

#include "platform/unidrv/ddi.h"
#include "platform/win/types.h"

// Called once at the end of each document, before its end record: settles
// the job's total page count and, when the build's rule says it is due,
// writes one all-white page of the last page's size; its image is the
// build's stored page for the last width when it has one, as stored. false,
// with an error line and nothing written, when the page is due but its
// image cannot be encoded or read back: a page without an image would leave
// the turned stack one sheet short, so the job fails instead.
bool SendManuDblLastEvenPage(SURFOBJ* pso, USHORT lastWidth, USHORT lastHeight);
