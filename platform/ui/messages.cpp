/*
 * Runs one message queue for the whole process. PostMessageW and PostQuitMessage fill it under its
 * mutex and wake a waiting MsgWaitForMultipleObjects; PeekMessageW and GetMessageW take from it,
 * and DispatchMessageW passes the message to its window. Timers are not queued but asked for when
 * nothing else waits. SendMessageW goes past the queue and calls the window directly.
 */
#include "platform/ui/messages.h"

#include <condition_variable>
#include <deque>
#include <mutex>

#include "platform/ui/other_program_handles.h"
#include "platform/ui/sim/host.h"
#include "platform/win/sim/other_windows.h"
#include "platform/ui/sim/timer_queue.h"
#include "platform/win/clock.h"
#include "platform/win/sim/clock.h"
#include "platform/win/errors.h"

namespace {

// The mutex guards the other data here. Quit is a flag and not an entry in `messages`, so messages
// posted after PostQuitMessage still come out before WM_QUIT.
struct Queue {
  std::mutex mutex;
  std::condition_variable posted;
  std::deque<MSG> messages;
  bool quit = false;
  int exitCode = 0;
};

Queue& TheQueue() {
  static Queue queue;
  return queue;
}

MSG Message(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return MSG{window, message, wParam, lParam, GetTickCount(), {0, 0}};
}

// A posted message, the quit message, then a due timer.
bool Take(MSG* msg, bool remove) {
  Queue& q = TheQueue();
  {
    std::lock_guard lock(q.mutex);
    if (!q.messages.empty()) {
      *msg = q.messages.front();
      if (remove) q.messages.pop_front();
      return true;
    }
    if (q.quit) {
      *msg = Message(nullptr, WM_QUIT, static_cast<WPARAM>(q.exitCode), 0);
      // Cleared on removal, so one PostQuitMessage yields one WM_QUIT.
      if (remove) q.quit = false;
      return true;
    }
  }
  // Taking a timer uses it up, so a mere look must not do it.
  const auto due = remove ? TakeDueTimer() : std::nullopt;
  if (due) {
    *msg = Message(due->window->GetSafeHwnd(), WM_TIMER, due->id, 0);
    return true;
  }
  const auto next = NextTimerDue();
  // A look only learns that some timer is due, so this message has no window or id; the real ones
  // come when it is removed.
  if (!remove && next && *next <= GetTickCount64()) {
    *msg = Message(nullptr, WM_TIMER, 0, 0);
    return true;
  }
  return false;
}

// The caller must already hold the queue's mutex, as MsgWaitForMultipleObjects does; locking it
// again here would be an error.
bool Pending() {
  Queue& q = TheQueue();
  const auto next = NextTimerDue();
  return !q.messages.empty() || q.quit || (next && *next <= GetTickCount64());
}

}  // namespace

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A null window is accepted: the message reaches whoever takes it from the queue, but
  // DispatchMessageW drops it.
  if (window != nullptr && LiveWindow(window) == nullptr) return FailWith(ERROR_INVALID_WINDOW_HANDLE);
  Queue& q = TheQueue();
  {
    std::lock_guard lock(q.mutex);
    q.messages.push_back(Message(window, message, wParam, lParam));
  }
  q.posted.notify_all();
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  Queue& q = TheQueue();
  {
    std::lock_guard lock(q.mutex);
    q.quit = true;
    q.exitCode = exitCode;
  }
  q.posted.notify_all();
}

// The window and the message range do not filter anything; the next message is taken whatever it
// is.
BOOL PeekMessageW(LPMSG msg, HWND, UINT, UINT, UINT remove) {
  MSG taken{};
  if (!Take(&taken, (remove & PM_REMOVE) != 0)) return FALSE;
  if (msg) *msg = taken;
  return TRUE;
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE*, BOOL, DWORD milliseconds, DWORD) {
  if (count != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  Queue& q = TheQueue();
  std::unique_lock lock(q.mutex);
  // A timer that falls due before the time-out ends the wait then.
  DWORD wait = milliseconds;
  if (const auto next = NextTimerDue()) {
    const ULONGLONG now = GetTickCount64();
    const ULONGLONG untilDue = *next > now ? *next - now : 0;
    // With a time-out of 1000 and a timer due in 250, the wait lasts 250 milliseconds.
    if (wait == INFINITE || untilDue < wait) wait = static_cast<DWORD>(untilDue);
  }
  // The condition covers posted messages and quit only. A due timer ends the wait by time-out, and
  // Pending then finds it.
  CurrentClock().WaitUntil(q.posted, lock, wait, [&] { return !q.messages.empty() || q.quit; });
  return Pending() ? WAIT_OBJECT_0 + count : WAIT_TIMEOUT;
}

BOOL GetMessageW(LPMSG msg, HWND window, UINT filterMin, UINT filterMax) {
  // A wait may end with nothing left to take, so the queue is looked at again each time. `msg`
  // must not be null, since it is read below.
  while (!PeekMessageW(msg, window, filterMin, filterMax, PM_REMOVE)) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_ALLINPUT);
  }
  return msg->message == WM_QUIT ? 0 : TRUE;
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessageW(const MSG* msg) {
  if (msg == nullptr) return 0;
  CWnd* window = LiveWindow(msg->hwnd);
  if (window == nullptr) return 0;
  if (msg->message == WM_TIMER) {
    window->OnTimer(msg->wParam);
    return 0;
  }
  return window->WindowProc(msg->message, msg->wParam, msg->lParam);
}

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* target = LiveWindow(window);
  if (const auto other = target == nullptr ? OtherProgramIndex(window) : std::nullopt) {
    // Of the messages sent to another program's window, only WM_CLOSE has an effect.
    if (message == WM_CLOSE) CloseOtherProgramWindow(*other);
    return 0;
  }
  if (target == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return target->WindowProc(message, wParam, lParam);
}

void ResetMessagesForTesting() {
  Queue& q = TheQueue();
  std::lock_guard lock(q.mutex);
  q.messages.clear();
  q.quit = false;
}

void DispatchQueuedMessages() {
  MSG msg;
  // Looking before removing leaves WM_QUIT in place for the outer loop. Messages that handlers
  // post meanwhile are dispatched in the same run.
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message != WM_QUIT) {
    PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
    DispatchMessageW(&msg);
  }
}
