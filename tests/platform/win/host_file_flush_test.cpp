// The order in which a write reaches the disk: the temporary file flushed
// before it takes the file's name, the folder flushed after. This program
// stands in for fsync and rename to see the calls the writer makes.
#include "platform/win/sim/host_files.h"
#include "platform/win/sim/testing.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdio.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> g_calls;

std::string PathOf(int fd) {
  std::error_code error;
  return fs::read_symlink("/proc/self/fd/" + std::to_string(fd), error).string();
}

}  // namespace

extern "C" int fsync(int fd) {
  g_calls.push_back("fsync " + PathOf(fd));
  return static_cast<int>(syscall(SYS_fsync, fd));
}

extern "C" int rename(const char* from, const char* to) {
  g_calls.push_back("rename " + std::string(from) + " " + to);
  return static_cast<int>(syscall(SYS_renameat, AT_FDCWD, from, AT_FDCWD, to));
}

namespace {

TEST(HostFileFlush, TheBytesReachTheDiskBeforeTheNameAndTheNameAfter) {
  ScopedMachineRoot root;
  const fs::path folder = fs::canonical(root.path());
  const fs::path file = folder / "state.txt";
  g_calls.clear();
  ASSERT_TRUE(WriteFileAtomically(file, "new"));
  ASSERT_EQ(g_calls.size(), 3u);
  const std::string temporary = g_calls[0].substr(std::string("fsync ").size());
  EXPECT_EQ(fs::path(temporary).parent_path(), folder);
  EXPECT_EQ(g_calls[1], "rename " + temporary + " " + file.string());
  EXPECT_EQ(g_calls[2], "fsync " + folder.string());
}

}  // namespace
