/*
 * Serves the platform's time calls from one replaceable clock, held in an atomic pointer.
 * RealClock reads the host's clocks and really waits, while VirtualClock moves its own time
 * forward when asked to pause. A virtual clock installs itself when built and puts its predecessor
 * back when destroyed, so nested ones have to end in reverse order.
 */
#include "platform/win/clock.h"
#include "platform/win/sim/clock.h"

#include <atomic>
#include <cstdlib>
#include <string_view>
#include <ctime>
#include <thread>

namespace {

using namespace std::chrono;

// The longest a waiter goes without testing its condition again, so a change that comes without a
// notification is still noticed.
constexpr milliseconds kPollInterval{10};

SYSTEMTIME ToSystemTime(const std::tm& t, system_clock::time_point at) {
  // std::tm stops at seconds, so the milliseconds come from the time point: 61234 ms gives 234.
  const auto ms = duration_cast<milliseconds>(at.time_since_epoch()).count() % 1000;
  return SYSTEMTIME{static_cast<WORD>(t.tm_year + 1900), static_cast<WORD>(t.tm_mon + 1),
                    static_cast<WORD>(t.tm_wday),       static_cast<WORD>(t.tm_mday),
                    static_cast<WORD>(t.tm_hour),       static_cast<WORD>(t.tm_min),
                    static_cast<WORD>(t.tm_sec),        static_cast<WORD>(ms)};
}

SYSTEMTIME Utc(system_clock::time_point at) {
  const std::time_t seconds = system_clock::to_time_t(at);
  std::tm t{};
  gmtime_r(&seconds, &t);
  return ToSystemTime(t, at);
}

class RealClock : public Clock {
 public:
  // Counted on the steady clock, so a change of the system date does not make the ticks jump.
  uint64_t TickMilliseconds() override {
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
  }
  SYSTEMTIME SystemTime() override { return Utc(system_clock::now()); }
  SYSTEMTIME LocalTime() override {
    // A single reading serves seconds and milliseconds; two readings could fall on either side of
    // a full second.
    const auto at = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(at);
    std::tm t{};
    localtime_r(&seconds, &t);
    return ToSystemTime(t, at);
  }
  void Sleep(DWORD ms) override { std::this_thread::sleep_for(milliseconds(ms)); }
  // The lock must be held on entry: wait_for gives it up while it waits and has it back before
  // ready is tested again.
  bool WaitUntil(std::condition_variable& condition, std::unique_lock<std::mutex>& lock, DWORD timeout,
                 const std::function<bool()>& ready) override {
    const auto deadline = steady_clock::now() + milliseconds(timeout);
    while (!ready()) {
      const auto now = steady_clock::now();
      // A timeout of 0 tests ready once and gives up. For INFINITE the deadline is computed but
      // not used.
      if (timeout != INFINITE && now >= deadline) return false;
      // The last slice is cut to the time that remains: 25 ms are waited in slices of up to 10, 10
      // and 5.
      const auto slice = timeout == INFINITE ? kPollInterval : std::min<steady_clock::duration>(kPollInterval, deadline - now);
      condition.wait_for(lock, slice);
    }
    return true;
  }
};

RealClock& Real() {
  static RealClock clock;
  return clock;
}

// D47_VIRTUAL_CLOCK=1 runs the whole program on a virtual clock, so that a
// scripted run does not wait out its pauses.
Clock* StartClock() {
  const char* wanted = std::getenv("D47_VIRTUAL_CLOCK");
  if (wanted == nullptr || std::string_view(wanted) != "1") return &Real();
  static VirtualClock clock(VirtualClock::kForWholeProgram);
  return &clock;
}

std::atomic<Clock*>& Installed() {
  // StartClock runs at the first use only, so a later change of the environment variable has no
  // effect.
  static std::atomic<Clock*> clock{StartClock()};
  return clock;
}

}  // namespace

Clock& CurrentClock() { return *Installed().load(); }

// A fixed start date makes runs repeatable. The exchange installs this clock and fetches the
// former one in one step.
VirtualClock::VirtualClock() : now_(sys_days(year(2025) / January / 1)), previous_(Installed().exchange(this)) {}

// Does not touch Installed(): StartClock builds this clock while that function's static is still
// being initialised, and a call back into it would enter the same initialisation again.
VirtualClock::VirtualClock(WholeProgram) : now_(sys_days(year(2025) / January / 1)), previous_(nullptr) {}

VirtualClock::~VirtualClock() {
  if (previous_ != nullptr) Installed().store(previous_);
}

void VirtualClock::Advance(DWORD milliseconds) {
  std::lock_guard lock(mutex_);
  ticks_ += milliseconds;
  now_ += std::chrono::milliseconds(milliseconds);
}

// Moves only the date. The ticks stay as they are, so measured intervals do not jump.
void VirtualClock::SetSystemTime(const SYSTEMTIME& utc) {
  std::lock_guard lock(mutex_);
  now_ = sys_days(year(utc.wYear) / utc.wMonth / utc.wDay) + hours(utc.wHour) + minutes(utc.wMinute) +
         seconds(utc.wSecond) + milliseconds(utc.wMilliseconds);
}

std::vector<DWORD> VirtualClock::Sleeps() const {
  std::lock_guard lock(mutex_);
  return sleeps_;
}

uint64_t VirtualClock::TickMilliseconds() {
  std::lock_guard lock(mutex_);
  return ticks_;
}

SYSTEMTIME VirtualClock::SystemTime() {
  std::lock_guard lock(mutex_);
  return Utc(now_);
}

// Local time equals UTC here, which keeps results independent of the host's time zone.
SYSTEMTIME VirtualClock::LocalTime() { return SystemTime(); }

void VirtualClock::Sleep(DWORD milliseconds) {
  {
    // Advance takes mutex_ itself, so this lock ends with the block, before that call.
    std::lock_guard lock(mutex_);
    sleeps_.push_back(milliseconds);
  }
  Advance(milliseconds);
}

bool VirtualClock::WaitUntil(std::condition_variable& condition, std::unique_lock<std::mutex>& lock, DWORD timeout,
                             const std::function<bool()>& ready) {
  if (ready()) return true;
  if (timeout != INFINITE) {
    // A finite wait takes no real time: the clock jumps by the full timeout and ready gets one
    // more test. The caller's lock is not given up in between.
    Advance(timeout);
    return ready();
  }
  // Only another thread can end an endless wait; it is awaited for real.
  while (!ready()) condition.wait_for(lock, kPollInterval);
  return true;
}

void Sleep(DWORD milliseconds) { CurrentClock().Sleep(milliseconds); }

// Keeps the low 32 bits, so the count starts again at 0 after 2^32 ms, about 49.7 days. Intervals
// have to be taken as unsigned differences.
DWORD GetTickCount() { return static_cast<DWORD>(CurrentClock().TickMilliseconds()); }

ULONGLONG GetTickCount64() { return CurrentClock().TickMilliseconds(); }

void GetLocalTime(LPSYSTEMTIME time) { *time = CurrentClock().LocalTime(); }

void GetSystemTime(LPSYSTEMTIME time) { *time = CurrentClock().SystemTime(); }
