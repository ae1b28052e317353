// The other programs' windows are one file that every process of the
// machine changes: programs opening windows at once lose none of them.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/win/sim/other_windows.h"
#include "platform/win/sim/testing.h"
#include "platform/win/strings.h"

namespace {

TEST(OtherWindows, ProgramsOpeningWindowsAtOnceLoseNone) {
  ScopedMachineRoot root;
  constexpr int kPrograms = 16;
  // Every child waits until the parent closes the pipe, so that they all
  // start at once.
  int start[2];
  ASSERT_EQ(pipe(start), 0);
  std::vector<pid_t> children;
  for (int i = 0; i < kPrograms; ++i) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(start[1]);
      char byte;
      while (read(start[0], &byte, 1) > 0) {
      }
      OpenOtherProgramWindow(Utf8ToUtf16("Window " + std::to_string(i)));
      _exit(0);
    }
    children.push_back(child);
  }
  close(start[0]);
  close(start[1]);
  for (const pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(OtherProgramWindows().size(), static_cast<size_t>(kPrograms));
  EXPECT_TRUE(CloseOtherProgramWindow(0));
  EXPECT_FALSE(CloseOtherProgramWindow(kPrograms));
  EXPECT_EQ(OtherProgramWindows().size(), static_cast<size_t>(kPrograms - 1));
}

}  // namespace
