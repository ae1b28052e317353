#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "platform/win/process/process.h"
#include "platform/win/process/sim/started_programs.h"
#include "platform/win/sim/testing.h"

namespace {

TEST(ProcessTest, StartsAreRecordedAndSucceedOnlyForAnExistingProgram) {
  ScopedMachineRoot root;
  ResetStartedProcessesForTesting();
  std::filesystem::create_directories(root.path() / "C" / "Tool");
  std::ofstream(root.path() / "C" / "Tool" / "tool.exe") << "program";

  HINSTANCE started = ShellExecuteW(nullptr, u"OPEN", u"C:\\Tool\\tool.exe", nullptr, nullptr, 1);
  EXPECT_GT(reinterpret_cast<uintptr_t>(started), 32u);
  HINSTANCE missing = ShellExecuteW(nullptr, u"OPEN", u"C:\\Tool\\none.exe", u"-x", u"C:\\", 1);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(missing), 2u);

  ASSERT_EQ(StartedProcesses().size(), 2u);
  EXPECT_EQ(StartedProcesses()[0].verb, u"OPEN");
  EXPECT_EQ(StartedProcesses()[0].file, u"C:\\Tool\\tool.exe");
  EXPECT_EQ(StartedProcesses()[0].parameters, u"");
  EXPECT_EQ(StartedProcesses()[0].show, 1);
  EXPECT_EQ(StartedProcesses()[1].parameters, u"-x");
  EXPECT_EQ(StartedProcesses()[1].directory, u"C:\\");
  ResetStartedProcessesForTesting();
}

// The new program takes over the process, so the start runs in a child.
TEST(ProcessTest, ReplaceModeRunsTheProgramInThisProcess) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SetProcessStartMode(ProcessStartMode::Replace);
    ShellExecuteW(nullptr, u"OPEN", u"Z:\\bin\\sh", u"-c \"exit 7\"", nullptr, 1);
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7);
}

}  // namespace
