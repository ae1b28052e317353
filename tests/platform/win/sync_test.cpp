/*
 * Checks named mutexes and events across handles, threads and processes. For the process checks,
 * RunChild starts this executable again with an environment variable set; kChild, initialised
 * before the tests run, sees it, probes the mutex and exits with a bit mask. The in-process tests
 * hold a VirtualClock, so a timeout of seconds passes in simulated time. The mutex tests create
 * their ScopedMachineRoot first, because a name is known only within one machine root.
 */
#include "platform/win/clock.h"
#include "platform/win/errors.h"
#include "platform/win/sim/clock.h"
#include "platform/win/sim/testing.h"
#include "platform/win/sync.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

extern char** environ;

namespace {

constexpr WCHAR kName[] = u"Local\\D4710LW_Setup";

// Run as a separate process (this program started again with
// D47_SYNC_CHILD set): reports through its exit code whether the named
// mutex already existed (1) and whether it was owned elsewhere (2).
const int kChild = [] {
  // In an ordinary run the variable is unset, so the initialiser yields 0 and the tests go on.
  if (std::getenv("D47_SYNC_CHILD") == nullptr) return 0;
  HANDLE mutex = CreateMutexW(nullptr, FALSE, kName);
  // Read before the wait below, which could replace the last error.
  const bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
  const bool ownedElsewhere = WaitForSingleObject(mutex, 0) == WAIT_TIMEOUT;
  // Leaves without running the tests or static destructors. A mutex that exists and is owned gives
  // 1 | 2 = 3.
  _exit((existed ? 1 : 0) | (ownedElsewhere ? 2 : 0));
}();

// Returns the child's code, 0 to 3, or -1 when it could not be started or did not exit normally.
// The variable is set only around the spawn: the child gets its own copy of the environment, and
// this process must not keep it.
int RunChild() {
  setenv("D47_SYNC_CHILD", "1", 1);
  char program[] = "/proc/self/exe";
  char* argv[] = {program, nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program, nullptr, nullptr, argv, environ);
  unsetenv("D47_SYNC_CHILD");
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(Mutex, NamedMutexesAreSharedBetweenProcessesOfOneMachine) {
  ScopedMachineRoot root;
  HANDLE mine = CreateMutexW(nullptr, TRUE, kName);
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  EXPECT_EQ(RunChild(), 3);  // exists, and owned here
  ASSERT_TRUE(ReleaseMutex(mine));
  EXPECT_EQ(RunChild(), 1);  // exists, free
  CloseHandle(mine);
  EXPECT_EQ(RunChild(), 0);  // gone with the last handle
  ScopedMachineRoot other;
  EXPECT_EQ(RunChild(), 0);  // another machine root is another machine
}

TEST(Mutex, HandlesOfOneNameShareOwnershipWithinTheProcess) {
  ScopedMachineRoot root;
  VirtualClock clock;
  EXPECT_EQ(OpenMutexW(SYNCHRONIZE, FALSE, kName), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  HANDLE first = CreateMutexW(nullptr, FALSE, kName);
  HANDLE second = CreateMutexW(nullptr, TRUE, kName);  // exists: not taken
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  HANDLE opened = OpenMutexW(SYNCHRONIZE, FALSE, kName);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  EXPECT_FALSE(ReleaseMutex(second));
  EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);

  EXPECT_EQ(WaitForSingleObject(first, 0), WAIT_OBJECT_0);
  // Two waits through two handles count on one mutex, so it takes two releases, through either
  // handle, before the third one fails.
  EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_OBJECT_0);  // recursive for its owner
  DWORD seen = 0;
  // Needs another thread, since the owner's own wait would succeed at once.
  std::thread([&] { seen = WaitForSingleObject(opened, 3000); }).join();
  EXPECT_EQ(seen, WAIT_TIMEOUT);
  EXPECT_TRUE(ReleaseMutex(first));
  EXPECT_TRUE(ReleaseMutex(opened));
  EXPECT_FALSE(ReleaseMutex(first));
  std::thread([&] {
    seen = WaitForSingleObject(opened, 0);
    ReleaseMutex(opened);
  }).join();
  EXPECT_EQ(seen, WAIT_OBJECT_0);
  for (HANDLE h : {first, second, opened}) CloseHandle(h);
  EXPECT_EQ(WaitForSingleObject(first, 0), WAIT_FAILED);
}

TEST(Event, AutoAndManualResetWithVirtualTimeouts) {
  VirtualClock clock;
  HANDLE automatic = CreateEventW(nullptr, FALSE, TRUE, nullptr);
  EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_OBJECT_0);
  const ULONGLONG before = GetTickCount64();
  EXPECT_EQ(WaitForSingleObject(automatic, 10000), WAIT_TIMEOUT);  // consumed; returns at once
  EXPECT_EQ(GetTickCount64() - before, 10000u);

  HANDLE manual = CreateEventW(nullptr, TRUE, FALSE, u"Ready");
  HANDLE same = CreateEventW(nullptr, TRUE, FALSE, u"Ready");
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  ASSERT_TRUE(SetEvent(same));
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);  // stays set
  ASSERT_TRUE(ResetEvent(manual));
  EXPECT_EQ(WaitForSingleObject(same, 0), WAIT_TIMEOUT);

  // Either order works: an event set before the wait stays set until a wait consumes it.
  std::thread setter([&] { SetEvent(automatic); });
  EXPECT_EQ(WaitForSingleObject(automatic, INFINITE), WAIT_OBJECT_0);
  setter.join();
  EXPECT_FALSE(SetEvent(reinterpret_cast<HANDLE>(0x7770)));
  for (HANDLE h : {automatic, manual, same}) CloseHandle(h);
}
