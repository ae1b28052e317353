/*
 * Keeps each window's state and shares one process-wide record of running timers and living
 * windows. A control reports a user action through NotifyParent, which reaches the parent's
 * OnChildNotify and from there the handler table searched by OnCmdMsg. Timers do not run by
 * themselves: the clock has to advance and someone has to call TakeDueTimer, as AdvanceTimers
 * does. Construction and destruction keep the record in step with the objects, which lets
 * LiveWindow vouch for a handle.
 */
#include "platform/ui/window.h"

#include <algorithm>
#include <set>

#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"
#include "platform/ui/sim/host.h"
#include "platform/ui/sim/testing.h"
#include "platform/ui/sim/timer_queue.h"
#include "platform/win/clock.h"

namespace {

struct Timer {
  CWnd* window;
  UINT_PTR id;
  UINT elapse;
  // Absolute tick count of the next firing, not a remaining time.
  ULONGLONG due;
};

struct TimerState {
  std::vector<Timer> timers;
  std::set<const CWnd*> live;
};

TimerState& Timers() {
  static TimerState state;
  return state;
}

void RemoveTimers(const CWnd* window, UINT_PTR id, bool allIds) {
  auto& timers = Timers().timers;
  std::erase_if(timers, [&](const Timer& t) { return t.window == window && (allIds || t.id == id); });
}

}  // namespace

bool CCmdTarget::OnCmdMsg(int id, int code) {
  for (const Entry& entry : commandMap_) {
    if (entry.id == id && entry.code == code) {
      entry.handler();
      return true;
    }
  }
  return false;
}

CWnd::CWnd(CWnd* parent, int id, std::u16string text, DWORD style)
    : parent_(parent),
      id_(id),
      text_(std::move(text)),
      style_(style),
      enabled_((style & kControlDisabled) ? FALSE : TRUE),
      visible_((style & kControlHidden) ? FALSE : TRUE) {
  Timers().live.insert(this);
}

CWnd::~CWnd() {
  // The timers go with the window; one left behind would later call OnTimer on a destroyed object.
  RemoveTimers(this, 0, true);
  Timers().live.erase(this);
  // The parent holds a bare pointer to its focused child, so it must be cleared here.
  if (parent_ && parent_->focus_ == this) parent_->focus_ = nullptr;
}

void CWnd::SetWindowTextW(std::u16string_view text) { text_ = text; }

std::u16string CWnd::GetWindowTextW() const { return text_; }

int CWnd::GetWindowTextLengthW() const { return static_cast<int>(GetWindowTextW().size()); }

BOOL CWnd::EnableWindow(BOOL enable) {
  BOOL wasDisabled = !enabled_;
  enabled_ = enable ? TRUE : FALSE;
  return wasDisabled;
}

BOOL CWnd::ShowWindow(int command) {
  BOOL wasVisible = visible_;
  visible_ = command != SW_HIDE;
  return wasVisible;
}

CWnd* CWnd::SetFocus() {
  // Focus is kept in the parent, so a window without one cannot take it and null comes back.
  if (!parent_) return nullptr;
  CWnd* previous = parent_->focus_;
  parent_->focus_ = this;
  return previous;
}

void CWnd::Invalidate(BOOL) {}

BOOL CWnd::MoveWindow(int, int, int width, int height, BOOL) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  return TRUE;
}

void CWnd::GetClientRect(LPRECT rect) const { *rect = {0, 0, width_, height_}; }

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs) {
  // Setting an id again replaces its timer, so a window has at most one timer for each id.
  RemoveTimers(this, id, false);
  auto& state = Timers();
  // A period of 0 would leave the timer due after every reschedule, and the loop in AdvanceTimers
  // would not end.
  UINT period = std::max<UINT>(elapseMs, 1);
  state.timers.push_back({this, id, period, GetTickCount64() + period});
  return id;
}

BOOL CWnd::KillTimer(UINT_PTR id) {
  auto& timers = Timers().timers;
  size_t before = timers.size();
  RemoveTimers(this, id, false);
  return timers.size() != before;
}

void CWnd::OnTimer(UINT_PTR) {}

int CWnd::MessageBoxW(LPCWSTR text, LPCWSTR caption, UINT type) {
  return ::MessageBoxW(GetSafeHwnd(), text, caption, type);
}

InputResult CWnd::OnUserClick() { return InputResult::NotApplicable; }
InputResult CWnd::OnUserType(std::u16string_view) { return InputResult::NotApplicable; }

InputResult CWnd::OnUserPaste(std::u16string_view text) { return OnUserType(text); }
InputResult CWnd::OnUserSelect(int) { return InputResult::NotApplicable; }

void CWnd::OnChildNotify(int id, int code) { OnCmdMsg(id, code); }

void CWnd::NotifyParent(int code) {
  if (parent_) parent_->OnChildNotify(id_, code);
}

void AdvanceTimers(DWORD elapsedMs) {
  Sleep(elapsedMs);
  while (const auto due = TakeDueTimer()) due->window->OnTimer(due->id);  // may set or kill timers
}

std::optional<ULONGLONG> NextTimerDue() {
  const auto& timers = Timers().timers;
  const auto next = std::min_element(timers.begin(), timers.end(), [](const Timer& a, const Timer& b) { return a.due < b.due; });
  if (next == timers.end()) return std::nullopt;
  return next->due;
}

std::optional<DueTimer> TakeDueTimer() {
  auto& timers = Timers().timers;
  const auto next = std::min_element(timers.begin(), timers.end(), [](const Timer& a, const Timer& b) { return a.due < b.due; });
  if (next == timers.end() || next->due > GetTickCount64()) return std::nullopt;
  // Steps from the due time and not from now, so missed periods are made up: a 100 ms timer set at
  // tick 0 and first looked at at 250 fires for 100 and 200, then waits for 300.
  next->due += next->elapse;
  // Answered by value, because the handler may change the timer list and invalidate the iterator.
  return DueTimer{next->window, next->id};
}

CWnd* LiveWindow(HWND window) {
  auto* candidate = reinterpret_cast<CWnd*>(window);
  // The pointer is only looked up, not followed, so a destroyed window's handle or another
  // program's gives null.
  return Timers().live.contains(candidate) ? candidate : nullptr;
}

LRESULT CWnd::WindowProc(UINT, WPARAM, LPARAM) { return 0; }

void ResetTimersForTesting() {
  // Living windows stay registered, since their destructors have yet to remove them.
  Timers().timers.clear();
}
