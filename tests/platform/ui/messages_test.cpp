/*
 * Drives the window message queue by posting, dispatching and waiting, then compares what a
 * recording window saw with the expected order. A virtual clock stands behind the tick count, so
 * due timers and elapsed waits can be checked to the exact millisecond. The fixture resets the UI
 * state while its clock and window still exist, because a destructor's body runs before its
 * members are destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/messages.h"
#include "platform/ui/sim/testing.h"
#include "platform/ui/window.h"
#include "platform/win/clock.h"
#include "platform/win/sim/clock.h"
#include "platform/win/errors.h"

namespace {

class Recorder : public CWnd {
 public:
  Recorder() : CWnd(nullptr, 0, u"", 0) {}
  void OnTimer(UINT_PTR id) override { seen.push_back("timer " + std::to_string(id)); }
  // The 7 marks a result as coming from this window, so a test can tell it from the 0 of a message
  // that reached nobody.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM) override {
    seen.push_back(std::to_string(message) + ":" + std::to_string(wParam));
    return 7;
  }
  std::vector<std::string> seen;
};

class Messages : public ::testing::Test {
 protected:
  ~Messages() override { ResetUiForTesting(); }
  VirtualClock clock_;
  Recorder window_;
};

TEST_F(Messages, PostedMessagesComeInOrderThenQuitThenTimers) {
  window_.SetTimer(5, 100);
  PostMessageW(window_.GetSafeHwnd(), WM_USER, 1, 0);
  PostQuitMessage(3);
  PostMessageW(window_.GetSafeHwnd(), WM_USER, 2, 0);
  clock_.Advance(100);
  MSG msg{};
  // PM_NOREMOVE leaves message 1 queued, so the loop below reads it again.
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.wParam, 1u);
  std::vector<UINT> order;
  while (GetMessageW(&msg, nullptr, 0, 0)) {
    order.push_back(msg.message);
    DispatchMessageW(&msg);
  }
  // The quit was posted between the two messages, yet both come out first; GetMessageW then
  // returns 0 with the exit code in wParam.
  EXPECT_EQ(msg.wParam, 3u);
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_USER}));
  // The timer has been due since the clock moved 100 ms, but it waits behind the posted messages
  // and the quit.
  ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_TIMER);
  DispatchMessageW(&msg);
  EXPECT_EQ(window_.seen, (std::vector<std::string>{"1024:1", "1024:2", "timer 5"}));
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(SendMessageW(window_.GetSafeHwnd(), WM_CLOSE, 0, 0), 7);
}

TEST_F(Messages, WaitingEndsWhenATimerFallsDueOrTheTimeIsUp) {
  const ULONGLONG start = GetTickCount64();
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 500, QS_ALLINPUT), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_EQ(GetTickCount64() - start, 500u);
  window_.SetTimer(1, 300);
  // Set at 500 ms and due 300 ms later, the timer ends the wait at 800 ms instead of 1500.
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 1000, QS_ALLINPUT), WAIT_OBJECT_0);
  EXPECT_EQ(GetTickCount64() - start, 800u);
  PostMessageW(nullptr, WM_USER, 0, 0);
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 1000, QS_ALLINPUT), WAIT_OBJECT_0);
  EXPECT_EQ(GetTickCount64() - start, 800u);
}

TEST_F(Messages, AGoneWindowGetsNothing) {
  HWND gone;
  {
    Recorder temporary;
    gone = temporary.GetSafeHwnd();
  }
  EXPECT_FALSE(PostMessageW(gone, WM_USER, 0, 0));
  const MSG msg{gone, WM_USER, 0, 0, 0, {0, 0}};
  EXPECT_EQ(DispatchMessageW(&msg), 0);
}

}  // namespace
