/*
 * Checks the simulated process token and the restart that depends on it. A privilege is looked up
 * by name, enabled through an opened token, and then read back with PrivilegeEnabled or used by
 * ExitWindowsEx. The token's state outlives a single test, so the fixture resets it before and
 * after each one. The restart case also prepares services, a Startup link and a running process,
 * then reads the logs to see what the reboot did with them.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/win/errors.h"
#include "platform/win/handles.h"
#include "platform/win/security/sim/security_sim.h"
#include "platform/win/security/token.h"
#include "platform/win/files.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/process/sim/machine_programs.h"
#include "platform/win/services/sim/services_sim.h"
#include "platform/win/sim/testing.h"

namespace {

// Enables one privilege as the installer's finish page does; answers the
// call's result and leaves the last error as the call set it.
BOOL EnablePrivilege(DWORD tokenAccess, LPCWSTR name) {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), tokenAccess, &token)) return FALSE;
  TOKEN_PRIVILEGES privileges{};
  privileges.PrivilegeCount = 1;
  privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  LookupPrivilegeValueW(nullptr, name, &privileges.Privileges[0].Luid);
  const BOOL ok = AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
  // AdjustTokenPrivileges can return TRUE without having enabled the privilege, and only the last
  // error tells. It is saved here because CloseHandle may overwrite it.
  const DWORD error = GetLastError();
  CloseHandle(token);
  SetLastError(error);
  return ok;
}

class Token : public ::testing::Test {
 protected:
  void SetUp() override { ResetTokenForTesting(); }
  void TearDown() override { ResetTokenForTesting(); }
  ScopedMachineRoot root_;
};

TEST_F(Token, PrivilegesAreLookedUpByName) {
  LUID luid{};
  ASSERT_TRUE(LookupPrivilegeValueW(nullptr, SE_SHUTDOWN_NAME, &luid));
  EXPECT_EQ(luid.LowPart, 19u);
  EXPECT_FALSE(LookupPrivilegeValueW(nullptr, u"SeNoSuchPrivilege", &luid));
  EXPECT_EQ(GetLastError(), ERROR_NO_SUCH_PRIVILEGE);
}

TEST_F(Token, EnablingNeedsTheAdjustRightAndAHeldPrivilege) {
  // TOKEN_QUERY alone does not allow a privilege to be changed.
  EXPECT_FALSE(EnablePrivilege(TOKEN_QUERY, SE_SHUTDOWN_NAME));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(PrivilegeEnabled(SE_SHUTDOWN_NAME));

  WithholdPrivilege(SE_SHUTDOWN_NAME, true);
  // A made-up error is planted first, so the check below shows that the call itself set the value.
  SetLastError(1234);
  EXPECT_TRUE(EnablePrivilege(TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, SE_SHUTDOWN_NAME));
  EXPECT_EQ(GetLastError(), ERROR_NOT_ALL_ASSIGNED);
  EXPECT_FALSE(PrivilegeEnabled(SE_SHUTDOWN_NAME));

  WithholdPrivilege(SE_SHUTDOWN_NAME, false);
  SetLastError(1234);
  EXPECT_TRUE(EnablePrivilege(TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, SE_SHUTDOWN_NAME));
  // Full success has to overwrite the planted 1234 with 0; otherwise a caller could not tell it
  // from a partial one.
  EXPECT_EQ(GetLastError(), 0u);
  EXPECT_TRUE(PrivilegeEnabled(SE_SHUTDOWN_NAME));
}

TEST_F(Token, OnlyTheRunningProcessHasAToken) {
  HANDLE token = nullptr;
  EXPECT_FALSE(OpenProcessToken(reinterpret_cast<HANDLE>(0x1234), TOKEN_QUERY, &token));
}

}  // namespace

namespace {

TEST_F(Token, RestartNeedsTheShutdownPrivilegeAndBootsTheMachine) {
  EXPECT_FALSE(ExitWindowsEx(EWX_REBOOT | EWX_FORCE, SHTDN_REASON_MAJOR_HARDWARE));
  EXPECT_EQ(GetLastError(), ERROR_PRIVILEGE_NOT_HELD);
  EXPECT_TRUE(RestartLog().empty());

  // One service that should start at boot but is stopped, and one that runs but starts only on
  // demand: the restart must swap their states.
  PutService({u"Spooler", u"Print Spooler", SERVICE_AUTO_START, SERVICE_STOPPED, {}, {}, 0});
  PutService({u"Manual", u"", SERVICE_DEMAND_START, SERVICE_RUNNING, {}, {}, 0});
  const std::string link = "[ShellLink]\nTarget=C:\\VK\\monitor.exe\nArguments=-q\n";
  ASSERT_TRUE(WriteFileAtomically(
      root_.path() / "C/ProgramData/Microsoft/Windows/Start Menu/Programs/Startup/Monitor.lnk", link));
  std::filesystem::create_directories(root_.path() / "C/VK");
  ASSERT_TRUE(WriteFileAtomically(root_.path() / "C/VK/monitor.exe", "program"));
  AddRunningProcess(u"C:\\Windows\\explorer.exe");
  // The adjust right is enough here, since EnablePrivilege asks for no previous state, which would
  // also need TOKEN_QUERY.
  ASSERT_TRUE(EnablePrivilege(TOKEN_ADJUST_PRIVILEGES, SE_SHUTDOWN_NAME));
  ASSERT_TRUE(ExitWindowsEx(EWX_REBOOT | EWX_FORCE, SHTDN_REASON_MAJOR_HARDWARE));
  // Explorer is gone after the restart, and the program started from the link shows up in the
  // command log, not in this list.
  EXPECT_TRUE(RunningProcesses().empty());
  ASSERT_EQ(CommandLog().size(), 1u);
  EXPECT_EQ(CommandLog()[0].file, u"C:\\VK\\monitor.exe");
  EXPECT_EQ(CommandLog()[0].parameters, u"-q");
  // Flags 0x6 are EWX_REBOOT (2) | EWX_FORCE (4). The refused first attempt left no line.
  EXPECT_EQ(RestartLog(), (std::vector<std::string>{"restart flags=0x6 reason=0x00010000", "start C:\\VK\\monitor.exe -q"}));
  EXPECT_TRUE(ServiceRunning(u"Spooler"));
  EXPECT_FALSE(ServiceRunning(u"Manual"));
}

}  // namespace
