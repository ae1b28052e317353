// Completion of overlapped I/O. Disk files here complete every call at once;
// only the USB printer's read pipe leaves a read pending (ERROR_IO_PENDING)
// until the printer answers, so these calls serve its handles.
#pragma once

#include "platform/win/files.h"
#include "platform/win/types.h"

constexpr DWORD ERROR_OPERATION_ABORTED = 995;
constexpr DWORD ERROR_IO_INCOMPLETE = 996;

// Waits (wait TRUE) until the pending I/O ends. A read that will never end
// fails with ERROR_IO_INCOMPLETE rather than blocking for ever.
BOOL GetOverlappedResult(HANDLE file, LPOVERLAPPED overlapped, LPDWORD transferred, BOOL wait);
// As above, waiting at most timeoutMs on the platform clock; WAIT_TIMEOUT then.
BOOL GetOverlappedResultEx(HANDLE file, LPOVERLAPPED overlapped, LPDWORD transferred, DWORD timeoutMs,
                           BOOL alertable);
// Cancels the pending I/O; its result is then ERROR_OPERATION_ABORTED.
BOOL CancelIoEx(HANDLE file, LPOVERLAPPED overlapped);
