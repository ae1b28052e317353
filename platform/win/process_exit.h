// Ending the running process from anywhere inside it.
#pragma once

#include "platform/win/types.h"

// Ends the process at once with exitCode, as the platform does: open streams
// are flushed and the program's static objects finished, but nothing on the
// stack unwinds and no caller gets control back. Only the low 8 bits of the
// code reach the parent here.
[[noreturn]] void ExitProcess(UINT exitCode);
