// What both page roads do with a page's settings: the print log's record of
// them and the test-job rule.
#pragma once

#include "common/oemdev.h"
#include "platform/gdi/devmode.h"
#include "platform/win/types.h"

// The print log's line of the page's settings, then INFO "JOB" and the
// settings' INFO keys. The builds that log the select value (the
// brightness) end the line with it in selectFormat, which differs between
// the roads, and write its key too.
void LogPrintParameters(const DEVMODEW& dm, const OEMDEV& oem, int paper, const char16_t* selectFormat);

// The test-job rule of the print log: true when it turns the page. Consumes
// the test switch.
bool TestJobTurns();
