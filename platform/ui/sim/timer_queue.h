// Between the windows' timers and the message queue: which timer falls due
// next on the platform clock, and the windows that are alive.
#pragma once

#include <optional>

#include "platform/ui/window.h"

// The tick count at which the next timer falls due, if any.
std::optional<ULONGLONG> NextTimerDue();
// The earliest timer due by now, rescheduled one period on; nothing when
// none is due.
struct DueTimer {
  CWnd* window;
  UINT_PTR id;
};
std::optional<DueTimer> TakeDueTimer();
// The window behind a handle while it lives, else null.
CWnd* LiveWindow(HWND window);
