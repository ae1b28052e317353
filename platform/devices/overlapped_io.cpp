/*
 * Answers overlapped calls by passing them to the UsbPrintFile behind the handle, which does the
 * waiting and cancelling. The plain wait is the timed one with either no timeout or an endless
 * one.
 */
#include "platform/devices/overlapped_io.h"

#include "platform/devices/sim/usb_print_pipe.h"
#include "platform/win/errors.h"
#include "platform/win/sim/kernel_objects.h"

BOOL GetOverlappedResult(HANDLE file, LPOVERLAPPED overlapped, LPDWORD transferred, BOOL wait) {
  return GetOverlappedResultEx(file, overlapped, transferred, wait ? INFINITE : 0, FALSE);
}

BOOL GetOverlappedResultEx(HANDLE file, LPOVERLAPPED overlapped, LPDWORD transferred, DWORD timeoutMs, BOOL) {
  auto pipe = LookupHandleAs<UsbPrintFile>(file);
  if (!pipe || !overlapped || !transferred) {
    // For a handle that does not resolve, no error is set here, so the lookup's own stays.
    if (pipe) SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return pipe->AwaitPendingRead(timeoutMs, transferred) ? TRUE : FALSE;
}

BOOL CancelIoEx(HANDLE file, LPOVERLAPPED) {
  auto pipe = LookupHandleAs<UsbPrintFile>(file);
  if (!pipe) return FALSE;
  pipe->CancelPendingRead();
  return TRUE;
}
