// The print log: an INI file in the product folder that records the steps of
// each job under [PRINTLOG] and the settings of each page under [INFO]. The
// file is the one named by the job state's logPath.
#pragma once

#include <string>

#include "platform/win/types.h"

// Writes the text under [PRINTLOG] with the next line number as key. Before
// a document start has named the log file there is nowhere to write, and the
// line is dropped without taking a number.
void WritePrintLog(LPCWSTR text);

// Writes the value as signed decimal text under [INFO] with the given key.
void WritePrintLogInfo(LPCWSTR key, int value);
void WritePrintLogInfoText(LPCWSTR key, LPCWSTR text);

// A value under [INFO]; without a log file, the fallback and 0.
std::u16string ReadPrintLogInfoText(LPCWSTR key, LPCWSTR fallback);
int ReadPrintLogInfoInt(LPCWSTR key);
