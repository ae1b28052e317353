#include "platform/win/clock.h"
#include "platform/win/sim/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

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

// Seconds since 1970 of a time's fields, read as UTC.
std::time_t Seconds(const SYSTEMTIME& t) {
  std::tm fields{};
  fields.tm_year = t.wYear - 1900;
  fields.tm_mon = t.wMonth - 1;
  fields.tm_mday = t.wDay;
  fields.tm_hour = t.wHour;
  fields.tm_min = t.wMinute;
  fields.tm_sec = t.wSecond;
  return timegm(&fields);
}

std::time_t LocalSeconds(std::time_t at) {
  std::tm local{};
  localtime_r(&at, &local);
  return timegm(&local);
}

uint64_t HostTickMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_nsec) / 1000000;
}

// The process's time zone, nine hours east of UTC (a POSIX rule, no zone
// files needed), while it lives: local time then differs from UTC.
class EastOfUtc {
 public:
  EastOfUtc() : before_(std::getenv("TZ") ? std::optional<std::string>(std::getenv("TZ")) : std::nullopt) {
    setenv("TZ", "XST-9", 1);
    tzset();
  }
  ~EastOfUtc() {
    if (before_) {
      setenv("TZ", before_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> before_;
};

// Once a virtual clock (set far from now) ends, the time functions read
// the host's clocks again: each lies between two readings of the host's.
TEST(Clock, TheRealClockIsBackWhenTheVirtualOneEnds) {
  EastOfUtc zone;
  {
    VirtualClock clock;
    clock.SetSystemTime(SYSTEMTIME{2031, 7, 0, 4, 12, 0, 0, 0});
    clock.Advance(86400000);
  }
  const std::time_t before = std::time(nullptr);
  const uint64_t ticksBefore = HostTickMilliseconds();
  SYSTEMTIME utc, local;
  GetSystemTime(&utc);
  GetLocalTime(&local);
  const ULONGLONG ticks = GetTickCount64();
  const uint64_t ticksAfter = HostTickMilliseconds();
  const std::time_t after = std::time(nullptr);
  EXPECT_GE(Seconds(utc), before);
  EXPECT_LE(Seconds(utc), after);
  EXPECT_GE(Seconds(local), LocalSeconds(before));
  EXPECT_LE(Seconds(local), LocalSeconds(after));
  EXPECT_GE(ticks, ticksBefore);
  EXPECT_LE(ticks, ticksAfter);
}
