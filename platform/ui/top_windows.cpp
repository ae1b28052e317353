#include "platform/ui/top_windows.h"

#include "platform/win/errors.h"

namespace {

constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;

}  // namespace

HWND FindWindowW(LPCWSTR, LPCWSTR) {
  SetLastError(ERROR_SUCCESS);
  return nullptr;
}

HWND FindWindowExW(HWND, HWND, LPCWSTR, LPCWSTR) {
  SetLastError(ERROR_SUCCESS);
  return nullptr;
}

BOOL GetWindowRect(HWND, RECT*) { return FailWith(ERROR_INVALID_WINDOW_HANDLE); }

BOOL InvalidateRect(HWND, const RECT*, BOOL) { return FailWith(ERROR_INVALID_WINDOW_HANDLE); }
