/*
 * Each class pairs the current source folder with its own target, returning 0 or a Win32 error;
 * target must hold MAX_PATH characters.
 */
#include "platform/spooler/winspool.h"
#include "platform/win/errors.h"
#include "platform/win/folders.h"
#include "setup/print_driver.h"
#include "setup/scan_driver.h"

DWORD CPrintDriver::GetInstallDirs(LPWSTR source, LPWSTR target) {
  if (const DWORD error = CurrentSourceDir(source)) return error;
  DWORD needed = 0;
  // This call takes the buffer size in bytes, GetWindowsDirectoryW below in characters.
  if (!GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(target), MAX_PATH * sizeof(WCHAR),
                                  &needed)) {
    return GetLastError();
  }
  return 0;
}

DWORD CScanDriver::GetInstallDirs(LPWSTR source, LPWSTR target) {
  if (const DWORD error = CurrentSourceDir(source)) return error;
  const UINT length = GetWindowsDirectoryW(target, MAX_PATH);
  if (length == 0) return GetLastError();
  // A buffer too small yields the needed length, not 0, so it is turned into an error here.
  return length < MAX_PATH ? 0 : static_cast<DWORD>(ERROR_BUFFER_OVERFLOW);
}
