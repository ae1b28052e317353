// The thread's message queue: posted messages, the quit message and the
// timer messages of the windows, which fall due on the platform clock.
// One queue serves the process: its windows live on one thread.
#pragma once

#include "platform/win/errors.h"
#include "platform/win/sync.h"
#include "platform/win/types.h"

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_DRAWITEM = 0x002B;
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_HELP = 0x0053;
constexpr UINT WM_CONTEXTMENU = 0x007B;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_USER = 0x0400;

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
constexpr DWORD QS_ALLINPUT = 0x04FF;

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};
using LPMSG = MSG*;

// Queued for the window (null: the thread); FALSE for a window that is not
// there (ERROR_INVALID_WINDOW_HANDLE).
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// WM_QUIT is taken once every message posted before it was taken.
void PostQuitMessage(int exitCode);
// Posted messages first, then a timer that has fallen due. Messages for all
// windows of the thread are taken; the window and range filters are not
// applied.
BOOL PeekMessageW(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT remove);
// Waits for a message; 0 for WM_QUIT, else TRUE.
BOOL GetMessageW(LPMSG msg, HWND window, UINT filterMin, UINT filterMax);
// No keyboard messages arrive here: always FALSE.
BOOL TranslateMessage(const MSG* msg);
// WM_TIMER runs the window's OnTimer, others its WindowProc; answers its
// result (0 for a window that is gone).
LRESULT DispatchMessageW(const MSG* msg);
// Handles the message at once, without the queue.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// With no handles: waits until a message is there or a timer falls due
// (WAIT_OBJECT_0) or the time-out passes (WAIT_TIMEOUT), on the platform clock.
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds, DWORD wakeMask);
