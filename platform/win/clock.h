// Time and pauses. Everything goes through one replaceable clock
// (sim/clock.h), so that a test can run time forward instead of waiting:
// Sleep, the tick counts, the date and time, and the waits of the sync
// objects.
#pragma once

#include "platform/win/types.h"

using LPSYSTEMTIME = SYSTEMTIME*;

void Sleep(DWORD milliseconds);
DWORD GetTickCount();
ULONGLONG GetTickCount64();
void GetLocalTime(LPSYSTEMTIME time);
void GetSystemTime(LPSYSTEMTIME time);
