// The print log: an INI file in the product folder that records the steps of
// each job under [PRINTLOG] and the settings of each page under [INFO]. The
// file is the one named by the job state's logPath.
#pragma once

#include "platform/win/types.h"

// Writes the text under [PRINTLOG] with the next line number as key. Before
// a document start has named the log file there is nowhere to write, and the
// line is dropped without taking a number.
void WritePrintLog(LPCWSTR text);

// Writes the value as signed decimal text under [INFO] with the given key.
void WritePrintLogInfo(LPCWSTR key, int value);

// The line counter back to a freshly loaded module's; for tests only.
void ResetPrintLogForTests();
