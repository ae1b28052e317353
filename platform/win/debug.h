// Debug output. Every text sent goes to one process-wide sink; a test
// captures it (sim/debug_capture.h). With D47_DEBUG_OUTPUT=1 in the
// environment the text is also echoed to stderr.
#pragma once

#include "platform/win/types.h"

void OutputDebugStringW(LPCWSTR text);
void OutputDebugStringA(LPCSTR text);
