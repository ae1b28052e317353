#include "platform/win/clock.h"
#include "platform/win/sim/clock.h"

#include <gtest/gtest.h>

TEST(Clock, AVirtualClockRunsTimeForwardAndRecordsPauses) {
  VirtualClock clock;
  const ULONGLONG start = GetTickCount64();
  Sleep(1000);
  Sleep(0);
  Sleep(250);
  EXPECT_EQ(GetTickCount64() - start, 1250u);
  EXPECT_EQ(GetTickCount(), static_cast<DWORD>(start + 1250));
  EXPECT_EQ(clock.Sleeps(), (std::vector<DWORD>{1000, 0, 250}));

  SYSTEMTIME t;
  GetSystemTime(&t);
  EXPECT_EQ(t.wYear, 2025);
  EXPECT_EQ(t.wSecond, 1);
  EXPECT_EQ(t.wMilliseconds, 250);
  clock.SetSystemTime(SYSTEMTIME{2024, 2, 0, 29, 23, 59, 59, 999});
  clock.Advance(1);
  GetLocalTime(&t);
  EXPECT_EQ((std::vector<WORD>{t.wYear, t.wMonth, t.wDayOfWeek, t.wDay, t.wHour, t.wMinute, t.wSecond}),
            (std::vector<WORD>{2024, 3, 5, 1, 0, 0, 0}));  // 1 March 2024 was a Friday

  std::mutex m;
  std::condition_variable cv;
  std::unique_lock lock(m);
  const ULONGLONG before = GetTickCount64();
  EXPECT_FALSE(clock.WaitUntil(cv, lock, 5000, [] { return false; }));
  EXPECT_EQ(GetTickCount64() - before, 5000u);
  EXPECT_TRUE(clock.Sleeps().size() == 3);  // a wait is not a Sleep
}

TEST(Clock, TheRealClockIsBackWhenTheVirtualOneEnds) {
  { VirtualClock clock; }
  SYSTEMTIME t;
  GetSystemTime(&t);
  EXPECT_GE(t.wYear, 2024);
  EXPECT_GT(GetTickCount64(), 0u);
}
