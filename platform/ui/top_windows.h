// Finding windows of other programs and redrawing them. The simulated
// machine has no desktop shell: no taskbar exists. The windows of other
// programs that it has (the system's new-hardware window) are found by
// title, in any case, and close on WM_CLOSE.
#pragma once

#include "platform/win/types.h"

constexpr UINT WM_PAINT = 0x000F;

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName);
HWND FindWindowExW(HWND parent, HWND childAfter, LPCWSTR className, LPCWSTR windowName);
// FALSE with ERROR_INVALID_WINDOW_HANDLE for a window that is not there;
// a dialog's control answers its place (dialog_proc.cpp).
BOOL GetWindowRect(HWND window, RECT* rect);
// Nothing is drawn without a screen: TRUE for a window that is there.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
