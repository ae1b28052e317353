// The one clock behind the time functions of clock.h, and the virtual clock
// that tests install in its place.
#pragma once

#include "platform/win/clock.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

class Clock {
 public:
  virtual ~Clock() = default;
  virtual uint64_t TickMilliseconds() = 0;
  virtual SYSTEMTIME SystemTime() = 0;  // UTC
  virtual SYSTEMTIME LocalTime() = 0;
  virtual void Sleep(DWORD milliseconds) = 0;
  // With lock held: waits until ready() holds (true) or the timeout
  // (INFINITE for none) has passed (false). ready() is checked again on
  // every notification of condition and at least every few milliseconds,
  // so it may also poll something outside the process.
  virtual bool WaitUntil(std::condition_variable& condition, std::unique_lock<std::mutex>& lock, DWORD timeout,
                         const std::function<bool()>& ready) = 0;
};

Clock& CurrentClock();

// A clock for tests, installed while it lives. Sleep returns at once,
// advancing the time by the pause and recording it; a wait that would time
// out returns at once with the time advanced by its timeout. Time starts at
// 2025-01-01 00:00:00 UTC (local time is UTC) with a tick count of 1000000.
class VirtualClock : public Clock {
 public:
  VirtualClock();
  // The clock of a whole program, chosen at start (clock.cpp); installs
  // nothing itself.
  enum WholeProgram { kForWholeProgram };
  explicit VirtualClock(WholeProgram);
  ~VirtualClock() override;
  VirtualClock(const VirtualClock&) = delete;
  VirtualClock& operator=(const VirtualClock&) = delete;

  void Advance(DWORD milliseconds);
  void SetSystemTime(const SYSTEMTIME& utc);
  std::vector<DWORD> Sleeps() const;  // every pause asked of Sleep, in order

  uint64_t TickMilliseconds() override;
  SYSTEMTIME SystemTime() override;
  SYSTEMTIME LocalTime() override;
  void Sleep(DWORD milliseconds) override;
  bool WaitUntil(std::condition_variable& condition, std::unique_lock<std::mutex>& lock, DWORD timeout,
                 const std::function<bool()>& ready) override;

 private:
  mutable std::mutex mutex_;
  uint64_t ticks_ = 1000000;
  std::chrono::system_clock::time_point now_;
  std::vector<DWORD> sleeps_;
  Clock* previous_;
};
