/*
 * Builds page file paths from a caller's format.
 */
#include "drv2k/flow/temp_files.h"

#include "platform/win/folders.h"
#include "platform/win/format.h"

std::u16string TempFilePath(const char16_t* format, int number) {
  WCHAR windows[MAX_PATH] = {};
  const UINT length = GetWindowsDirectoryW(windows, MAX_PATH);
  // A length of MAX_PATH or more means the folder did not fit the buffer.
  if (length == 0 || length >= MAX_PATH) return {};
  WCHAR path[MAX_PATH] = {};
  if (FAILED(StringCchPrintfW(path, MAX_PATH, format, windows, number))) return {};
  return path;
}
