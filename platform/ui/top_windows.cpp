#include "platform/ui/top_windows.h"

#include "platform/win/errors.h"

HWND FindWindowW(LPCWSTR, LPCWSTR) {
  SetLastError(ERROR_SUCCESS);
  return nullptr;
}

HWND FindWindowExW(HWND, HWND, LPCWSTR, LPCWSTR) {
  SetLastError(ERROR_SUCCESS);
  return nullptr;
}
