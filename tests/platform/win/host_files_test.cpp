// The one reader and writer of host files, against everything that may stand
// where a file is expected: nothing, a folder, a FIFO, a socket, a device,
// links (to a file, to nothing, in a loop), a read-only file, a file-size
// limit.
#include "platform/win/errors.h"
#include "platform/win/sim/file_size_signal.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/sim/testing.h"
#include "tests/support/things_in_place.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path Make(const fs::path& folder, Thing thing) { return PutInPlace(folder / "state.txt", thing); }

// Every name in the folder, so that a temporary left behind shows.
std::string Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    names.push_back(entry.path().lexically_relative(folder).string());
  }
  std::sort(names.begin(), names.end());
  std::string all;
  for (const std::string& name : names) all += name + " ";
  return all;
}

class HostFiles : public ::testing::Test {
 protected:
  ScopedMachineRoot root_;
  const fs::path folder_ = root_.path() / "host";
  void SetUp() override { fs::create_directory(folder_); }
};

// Only "nothing there" reads as a fresh store; whatever else is there and is
// not a regular file is refused with its reason, and never opened, so a FIFO
// or an endless device cannot hold the reader.
TEST_F(HostFiles, OnlyNothingThereIsMissingAndOnlyARegularFileIsRead) {
  struct Case {
    Thing thing;
    HostFileOutcome outcome;
    const char* reason;
    DWORD error;
  };
  const std::string loop = std::strerror(ELOOP);
  const std::string notFolder = std::strerror(ENOTDIR);
  const Case cases[] = {
      {Thing::Missing, HostFileOutcome::Missing, "", ERROR_FILE_NOT_FOUND},
      {Thing::MissingFolder, HostFileOutcome::Missing, "", ERROR_PATH_NOT_FOUND},
      {Thing::File, HostFileOutcome::Read, "", ERROR_SUCCESS},
      {Thing::ReadOnlyFile, HostFileOutcome::Read, "", ERROR_SUCCESS},
      {Thing::LinkToFile, HostFileOutcome::Read, "", ERROR_SUCCESS},
      {Thing::Folder, HostFileOutcome::Unreadable, "it is a folder", ERROR_ACCESS_DENIED},
      {Thing::Fifo, HostFileOutcome::Unreadable, "it is a FIFO", ERROR_ACCESS_DENIED},
      {Thing::Socket, HostFileOutcome::Unreadable, "it is a socket", ERROR_ACCESS_DENIED},
      {Thing::LinkToDevice, HostFileOutcome::Unreadable, "it is a device", ERROR_ACCESS_DENIED},
      {Thing::LinkToEndless, HostFileOutcome::Unreadable, "it is a device", ERROR_ACCESS_DENIED},
      {Thing::DanglingLink, HostFileOutcome::Unreadable, "it is a link to nothing", ERROR_FILE_NOT_FOUND},
      {Thing::Loop, HostFileOutcome::Unreadable, loop.c_str(), ERROR_CANT_RESOLVE_FILENAME},
      {Thing::ThroughAFile, HostFileOutcome::Unreadable, notFolder.c_str(), ERROR_PATH_NOT_FOUND},
  };
  for (const Case& c : cases) {
    const int index = static_cast<int>(c.thing);
    fs::remove_all(folder_);
    fs::create_directory(folder_);
    const fs::path path = Make(folder_, c.thing);
    const HostFileRead read = ReadHostFileOutcome(path);
    EXPECT_EQ(read.outcome, c.outcome) << index;
    EXPECT_EQ(read.reason, c.reason) << index;
    EXPECT_EQ(read.error, c.error) << index;
    EXPECT_EQ(read.bytes, c.outcome == HostFileOutcome::Read ? "old" : "") << index;
    SetLastError(ERROR_SUCCESS);
    const std::optional<std::string> bytes = ReadHostFile(path);
    EXPECT_EQ(bytes.has_value(), c.outcome == HostFileOutcome::Read) << index;
    EXPECT_EQ(GetLastError(), c.error) << index;
  }
}

// Root reads whatever a file's mode says, so the read runs as another user.
void ReadAsNobody(const fs::path& path) {
  if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) std::_Exit(3);
  const HostFileRead read = ReadHostFileOutcome(path);
  const bool refused = read.outcome == HostFileOutcome::Unreadable && read.reason == std::strerror(EACCES) &&
                       read.error == ERROR_ACCESS_DENIED;
  std::_Exit(refused ? 0 : 1);
}

TEST_F(HostFiles, AFileThatMayNotBeReadIsUnreadableNotMissing) {
  const fs::path path = Make(folder_, Thing::File);
  for (const fs::path& folder : {root_.path(), folder_}) fs::permissions(folder, fs::perms::all);
  fs::permissions(path, fs::perms::owner_write);
  EXPECT_EXIT(ReadAsNobody(path), ::testing::ExitedWithCode(0), "");
}

// A store's file: nothing there is a fresh store; anything there that cannot
// be read ends the program naming the file and why, and is left as it was.
TEST_F(HostFiles, AStoreFileThatCannotBeReadEndsTheProgram) {
  EXPECT_EQ(ReadStoreFile(Make(folder_, Thing::Missing)), std::nullopt);
  EXPECT_EQ(ReadStoreFile(Make(folder_, Thing::MissingFolder)), std::nullopt);
  EXPECT_EQ(ReadStoreFile(Make(folder_, Thing::File)), "old");
  struct Case {
    Thing thing;
    std::string line;
  };
  const Case cases[] = {
      {Thing::Folder, "state.txt cannot be read \\(it is a folder\\), so the program stopped without writing it\n"},
      {Thing::Fifo, "state.txt cannot be read \\(it is a FIFO\\)"},
      {Thing::DanglingLink, "state.txt cannot be read \\(it is a link to nothing\\)"},
      {Thing::Loop, "state.txt cannot be read \\(" + std::string(std::strerror(ELOOP)) + "\\)"},
  };
  for (const Case& c : cases) {
    fs::remove_all(folder_);
    fs::create_directory(folder_);
    const fs::path path = Make(folder_, c.thing);
    const std::string before = Standing(path);
    EXPECT_EXIT(ReadStoreFile(path), ::testing::ExitedWithCode(2), "^" + folder_.string() + "/" + c.line)
        << static_cast<int>(c.thing);
    EXPECT_EQ(Standing(path), before);
  }
}

// A write replaces a regular file (or a link's final target, keeping the
// link), and nothing else: a folder, a read-only file or a loop fails, and a
// device, FIFO or socket is refused or written into as the caller chose.
TEST_F(HostFiles, AWriteReplacesOnlyARegularFileOrALinksTarget) {
  struct Case {
    Thing thing;
    SpecialFiles special;
    bool written;
    DWORD error;
    const char* standing;  // at the path afterwards
  };
  constexpr SpecialFiles kRefuse = SpecialFiles::Refuse;
  constexpr SpecialFiles kInto = SpecialFiles::WriteInto;
  const Case cases[] = {
      {Thing::Missing, kRefuse, true, ERROR_SUCCESS, "file:new"},
      {Thing::MissingFolder, kRefuse, false, ERROR_PATH_NOT_FOUND, "nothing"},
      {Thing::File, kRefuse, true, ERROR_SUCCESS, "file:new"},
      {Thing::ReadOnlyFile, kRefuse, false, ERROR_ACCESS_DENIED, "file:old"},
      {Thing::Folder, kInto, false, ERROR_ACCESS_DENIED, "folder"},
      {Thing::Fifo, kRefuse, false, ERROR_ACCESS_DENIED, "fifo"},
      {Thing::Fifo, kInto, true, ERROR_SUCCESS, "fifo"},
      {Thing::Socket, kRefuse, false, ERROR_ACCESS_DENIED, "socket"},
      {Thing::LinkToDevice, kRefuse, false, ERROR_ACCESS_DENIED, "link"},
      {Thing::LinkToDevice, kInto, true, ERROR_SUCCESS, "link"},
      {Thing::LinkToFile, kRefuse, true, ERROR_SUCCESS, "link"},
      {Thing::DanglingLink, kRefuse, true, ERROR_SUCCESS, "link"},
      {Thing::Loop, kRefuse, false, ERROR_CANT_RESOLVE_FILENAME, "link"},
      {Thing::ThroughAFile, kRefuse, false, ERROR_PATH_NOT_FOUND, "nothing"},
  };
  for (const Case& c : cases) {
    const std::string what = std::to_string(static_cast<int>(c.thing)) + "/" + std::to_string(static_cast<int>(c.special));
    fs::remove_all(folder_);
    fs::create_directory(folder_);
    const fs::path path = Make(folder_, c.thing);
    // A FIFO's reader, there before the write so that the write need not wait.
    const int reader = c.thing == Thing::Fifo ? open(path.c_str(), O_RDONLY | O_NONBLOCK) : -1;
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(WriteFileAtomically(path, "new", c.special), c.written) << what;
    EXPECT_EQ(GetLastError(), c.error) << what;
    EXPECT_EQ(Standing(path), c.standing) << what;
    if (reader >= 0) {
      char got[8] = {};
      EXPECT_EQ(read(reader, got, sizeof got), c.written ? 3 : 0) << what;
      EXPECT_EQ(std::string(got), c.written ? "new" : "") << what;
      close(reader);
    }
    EXPECT_EQ(Standing("/dev/null"), "device");
  }
  // Through the links, the final target took the bytes and kept its mode.
  fs::remove_all(folder_);
  fs::create_directory(folder_);
  ASSERT_TRUE(WriteFileAtomically(Make(folder_, Thing::LinkToFile), "new"));
  EXPECT_EQ(Standing(folder_ / "shared/middle.txt"), "link");
  EXPECT_EQ(Standing(folder_ / "shared/real.txt"), "file:new");
  EXPECT_EQ(fs::status(folder_ / "shared/real.txt").permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Names(folder_), "shared shared/middle.txt shared/real.txt state.txt ");
  fs::remove_all(folder_);
  fs::create_directory(folder_);
  ASSERT_TRUE(WriteFileAtomically(Make(folder_, Thing::DanglingLink), "new"));
  EXPECT_EQ(Standing(folder_ / "shared/gone.txt"), "file:new");
}

// Past the file-size limit the write fails as a write error (the program
// ignores the limit's signal, as every program here does); the old file and
// the folder stay as they were.
TEST_F(HostFiles, AWritePastTheFileSizeLimitFailsAndLeavesTheOldFile) {
  IgnoreFileSizeSignal();
  const fs::path path = Make(folder_, Thing::File);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit reduced = saved;
  reduced.rlim_cur = 1000;
  setrlimit(RLIMIT_FSIZE, &reduced);
  SetLastError(ERROR_SUCCESS);
  const bool written = WriteFileAtomically(path, std::string(4096, 'x'));
  const DWORD error = GetLastError();
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_FALSE(written);
  EXPECT_EQ(error, ERROR_FILE_TOO_LARGE);
  EXPECT_EQ(Standing(path), "file:old");
  EXPECT_EQ(Names(folder_), "state.txt ");
}

}  // namespace
