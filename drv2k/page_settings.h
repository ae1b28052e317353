// What both page roads do with a page's settings before they process it:
// the print log's record of them, the forced zoom of oversize paper and the
// test-job rule.
#pragma once

#include "common/oemdev.h"
#include "platform/unidrv/ddi.h"
#include "platform/unidrv/devmode.h"
#include "platform/win/types.h"

// The print log's line of the page's twelve settings (line is its format,
// which differs between the roads), then INFO "JOB" and the twelve values.
void LogPrintParameters(const DEVMODEW& dm, const OEMDEV& oemdev, int paper, LPCWSTR line);

// Oversize paper is zoomed onto A4 in the job's record, so that later pages
// of the job see the zoom as well: zoomPaper becomes A4's index.
void ZoomOversizePaper(PDEVOBJ pdevobj, int paper, int& zoomPaper);

// The test-job rule of the print log: true when it turns the page. Consumes
// the test switch.
bool TestJobTurns();
