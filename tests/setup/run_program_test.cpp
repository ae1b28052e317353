/*
 * Runs programs through CDriver::RunProgram on a simulated machine and checks the result, the time
 * waited and the traces left behind. Program models and machine settings decide how a start turns
 * out, and a virtual clock lets a wait of 90 seconds be measured exactly. The tests then read the
 * command log, the running processes, the files and the registry under the fixture's root.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/win/clock.h"
#include "platform/win/errors.h"
#include "platform/win/handles.h"
#include "platform/win/process/process.h"
#include "platform/win/process/sim/machine_programs.h"
#include "platform/win/process/sim/started_programs.h"
#include "platform/win/programs/sim/outside_programs.h"
#include "platform/win/registry/registry.h"
#include "platform/win/sim/clock.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/sim/kernel_objects.h"
#include "platform/win/sim/testing.h"
#include "setup/driver.h"

namespace {

class RunProgram : public ::testing::Test {
 protected:
  // The members are constructed before this body runs, so the reset and the registration already
  // happen with the test's own root and clock in place.
  RunProgram() {
    ResetStartedProcessesForTesting();
    RegisterOutsidePrograms();
  }
  ScopedMachineRoot root_;
  VirtualClock clock_;
};

TEST_F(RunProgram, ResultCommandLineAndWaitFollowTheProgram) {
  // The result tells only whether the program started: the failing program still expects TRUE. The
  // wait is the shorter of run time and limit, so 90000 ms against 3000 gives 3000, and 2000
  // against 3000 gives 2000. The outcomes other than Work expect no wait, although their run time
  // is set to 90000.
  struct Case {
    const char* what;
    ModelOutcome outcome;
    DWORD runMs, timeout;
    BOOL started;
    DWORD waited;
  } cases[] = {
      {"works at once", ModelOutcome::Work, 0, INFINITE, TRUE, 0},
      {"runs 90 s, no limit", ModelOutcome::Work, 90000, INFINITE, TRUE, 90000},
      {"runs 90 s, 3 s limit", ModelOutcome::Work, 90000, 3000, TRUE, 3000},
      {"runs 2 s, 3 s limit", ModelOutcome::Work, 2000, 3000, TRUE, 2000},
      {"does nothing", ModelOutcome::DoNothing, 90000, INFINITE, TRUE, 0},
      {"fails with its code", ModelOutcome::Fail, 90000, INFINITE, TRUE, 0},
      {"cannot start", ModelOutcome::CannotStart, 90000, INFINITE, FALSE, 0},
  };
  std::filesystem::create_directories(root_.path() / "C/Pkg");
  ASSERT_TRUE(WriteFileAtomically(root_.path() / "C/Pkg/Tool.exe", "program"));
  size_t logged = 0;
  const size_t handles = OpenHandleCount();
  for (const Case& c : cases) {
    SetProgramModel(u"Tool", {nullptr, c.outcome, 5, c.runMs});
    const ULONGLONG before = GetTickCount64();
    // Both sides are reduced to a truth value, since a BOOL that means success need not equal
    // TRUE.
    EXPECT_EQ(CDriver::RunProgram(u"C:\\Pkg\\Tool.exe", u" /passive\t\"a b\"", c.timeout) != FALSE, c.started != FALSE)
        << c.what;
    EXPECT_EQ(GetTickCount64() - before, c.waited) << c.what;
    const auto log = CommandLog();
    // The log grows by one in each case, so a start that fails is logged too.
    ASSERT_EQ(log.size(), ++logged) << c.what;
    EXPECT_EQ(log.back().file, u"C:\\Pkg\\Tool.exe");
    EXPECT_EQ(log.back().parameters, u" /passive\t\"a b\"");
    EXPECT_EQ(OpenHandleCount(), handles) << c.what;  // the process handle is closed
  }
  EXPECT_EQ(StartedProcesses().back().show, 0);  // hidden
}

TEST_F(RunProgram, MachineSettingOverridesAModelAndMissingProgramsDoNotStart) {
  // The setting is made with a folder, an extension and capitals, yet it governs the plain name
  // started below; the second setting then replaces it.
  SetMachineProgramOutcome(u"C:\\x\\TASKKILL.EXE", ModelOutcome::CannotStart);
  EXPECT_FALSE(CDriver::RunProgram(u"taskkill", u"/f /im x.exe", 3000));
  SetMachineProgramOutcome(u"taskkill", ModelOutcome::Work);
  EXPECT_TRUE(CDriver::RunProgram(u"taskkill", u"/f /im x.exe", 3000));
  EXPECT_FALSE(CDriver::RunProgram(u"C:\\NoSuch\\program.exe", u"", INFINITE));
}

TEST_F(RunProgram, MachineSettingKeepsEveryOutcome) {
  for (ModelOutcome outcome :
       {ModelOutcome::Work, ModelOutcome::DoNothing, ModelOutcome::Fail, ModelOutcome::CannotStart}) {
    SetMachineProgramOutcome(u"pnputil", outcome);
    EXPECT_EQ(MachineProgramOutcome(u"C:\\Windows\\System32\\PNPUTIL.EXE"), outcome);
  }
}

TEST_F(RunProgram, DotNetInstallerLeavesTheRuntime) {
  std::filesystem::create_directories(root_.path() / "E/print/file");
  ASSERT_TRUE(WriteFileAtomically(root_.path() / "E/print/file/dotNetFx40_Full_x86_x64.exe", "program"));
  ASSERT_TRUE(CDriver::RunProgram(u"E:\\print\\file\\dotNetFx40_Full_x86_x64.exe", u" /passive /norestart", INFINITE));
  EXPECT_TRUE(std::filesystem::is_directory(root_.path() / "C/Windows/Microsoft.NET/Framework/v4.0.30319"));
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Microsoft\\.NETFramework\\policy\\v4.0", 0, KEY_READ, &key),
            0);
  // With no buffer for type or data, the query asks only whether the value exists.
  EXPECT_EQ(RegQueryValueExW(key, u"30319", nullptr, nullptr, nullptr, nullptr), 0);
  RegCloseKey(key);
}

TEST_F(RunProgram, TaskkillEndsTheMonitorByImageInAnyCase) {
  std::filesystem::create_directories(root_.path() / "C/VK");
  ASSERT_TRUE(WriteFileAtomically(root_.path() / "C/VK/D4710LW_monitor.EXE", "program"));
  // A limit of 0 returns without waiting for the monitor, which is still running when the second
  // start follows.
  ASSERT_TRUE(CDriver::RunProgram(u"C:\\vk\\d4710lw_monitor.exe", u"", 0));
  ASSERT_TRUE(CDriver::RunProgram(u"C:\\vk\\d4710lw_monitor.exe", u"", 0));
  ASSERT_EQ(RunningProcesses().size(), 1u);  // the monitor keeps one instance
  EXPECT_EQ(RunningProcesses()[0].image, u"D4710LW_monitor.EXE");  // as on disk
  // The result is not looked at; the empty process list below is the proof.
  CDriver::RunProgram(u"taskkill", u"/F /IM d4710lw_MONITOR.exe", 3000);
  EXPECT_TRUE(RunningProcesses().empty());
}

// The status monitor runs only as a record of the machine's: where that
// record cannot be written (a read-only processes file, which holds even
// for root), adding it fails with the error set, and the monitor started
// ends at once with its failure code.
TEST_F(RunProgram, AMonitorTheMachineCannotRecordFailsAndChangesNothing) {
  std::filesystem::create_directories(root_.path() / "C/VK");
  ASSERT_TRUE(WriteFileAtomically(root_.path() / "C/VK/D4710LW_monitor.EXE", "program"));
  // An entry is added first so that the processes file exists and has content before it is made
  // read-only.
  ASSERT_NE(AddRunningProcess(u"C:\\Windows\\explorer.exe"), 0u);
  const auto file = root_.path() / "C/Windows/System32/config/processes.txt";
  const std::optional<std::string> before = ReadHostFile(file);
  std::filesystem::permissions(file, std::filesystem::perms::owner_read);
  // Clearing the error first ensures that the code read below was set by the failed call and is
  // not left from an earlier one.
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(AddRunningProcess(u"C:\\VK\\D4710LW_monitor.EXE"), 0u);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  // Without this flag ShellExecuteExW hands back no process handle, and the exit code could not be
  // read. The caller must close the handle.
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.lpFile = u"C:\\VK\\D4710LW_monitor.EXE";
  // The start itself succeeds; the failure shows only in the exit code.
  ASSERT_TRUE(ShellExecuteExW(&info));
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeProcess(info.hProcess, &code));
  CloseHandle(info.hProcess);
  EXPECT_EQ(code, 1u);
  EXPECT_EQ(ReadHostFile(file), before);
  // The one process left is explorer.exe, added above.
  EXPECT_EQ(RunningProcesses().size(), 1u);
}

}  // namespace
