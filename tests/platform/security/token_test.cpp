#include <gtest/gtest.h>

#include "platform/win/errors.h"
#include "platform/win/handles.h"
#include "platform/win/security/sim/security_sim.h"
#include "platform/win/security/token.h"
#include "platform/win/testing.h"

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
  EXPECT_FALSE(EnablePrivilege(TOKEN_QUERY, SE_SHUTDOWN_NAME));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(PrivilegeEnabled(SE_SHUTDOWN_NAME));

  WithholdPrivilege(SE_SHUTDOWN_NAME, true);
  SetLastError(1234);
  EXPECT_TRUE(EnablePrivilege(TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, SE_SHUTDOWN_NAME));
  EXPECT_EQ(GetLastError(), ERROR_NOT_ALL_ASSIGNED);
  EXPECT_FALSE(PrivilegeEnabled(SE_SHUTDOWN_NAME));

  WithholdPrivilege(SE_SHUTDOWN_NAME, false);
  SetLastError(1234);
  EXPECT_TRUE(EnablePrivilege(TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, SE_SHUTDOWN_NAME));
  EXPECT_EQ(GetLastError(), 0u);
  EXPECT_TRUE(PrivilegeEnabled(SE_SHUTDOWN_NAME));
}

TEST_F(Token, OnlyTheRunningProcessHasAToken) {
  HANDLE token = nullptr;
  EXPECT_FALSE(OpenProcessToken(reinterpret_cast<HANDLE>(0x1234), TOKEN_QUERY, &token));
}

}  // namespace
