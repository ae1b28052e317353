/*
 * Starts a program hidden through the shell and waits for it up to the timeout; the result tells
 * whether it started, not how it ended.
 */
#include "platform/ui/window.h"
#include "platform/win/handles.h"
#include "platform/win/process/process.h"
#include "platform/win/sync.h"
#include "setup/driver.h"

BOOL CDriver::RunProgram(LPCWSTR file, LPCWSTR parameters, DWORD timeout) {
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.lpFile = file;
  info.lpParameters = parameters;
  info.nShow = SW_HIDE;
  const BOOL started = ShellExecuteExW(&info);
  if (!started) return 0;
  // The shell can succeed without handing out a process, and then there is nothing to wait for.
  if (info.hProcess != nullptr) {
    WaitForSingleObject(info.hProcess, timeout);
    CloseHandle(info.hProcess);
  }
  return started;
}
