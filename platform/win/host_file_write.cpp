// Atomic replacement of host files: flushed before and after the rename,
// through symbolic links, and never over what is not a regular file.
#include "platform/win/sim/host_files.h"

#include "platform/win/sim/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace fs = std::filesystem;

namespace {

// Links followed before a chain counts as a loop, as the kernel counts them.
constexpr int kMostLinks = 40;

// The file a write replaces: the path itself, or the final target of the
// link it names; with what is there now, if anything.
struct WriteTarget {
  fs::path path;
  std::optional<struct stat> existing;
};

std::optional<WriteTarget> TargetOf(const fs::path& path) {
  fs::path current = path;
  for (int links = 0; links <= kMostLinks; ++links) {
    struct stat st;
    if (lstat(current.c_str(), &st) != 0) {
      if (errno == ENOENT) return WriteTarget{current, std::nullopt};
      SetLastError(ErrorFromErrno(errno, current));
      return std::nullopt;
    }
    if (!S_ISLNK(st.st_mode)) return WriteTarget{current, st};
    std::error_code error;
    const fs::path target = fs::read_symlink(current, error);
    if (error) {
      SetLastError(ErrorFromErrno(error.value(), current));
      return std::nullopt;
    }
    current = target.is_absolute() ? target : current.parent_path() / target;
  }
  SetLastError(ERROR_CANT_RESOLVE_FILENAME);
  return std::nullopt;
}

DWORD WriteError(int error, const fs::path& path) {
  return error == EIO ? ERROR_WRITE_FAULT : ErrorFromErrno(error, path);
}

// False with errno set when a write failed.
bool WriteAll(int fd, std::string_view bytes) {
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    written += static_cast<size_t>(n);
  }
  return true;
}

// A device, FIFO or socket gets the bytes as a stream; it is never replaced.
bool WriteInto(const fs::path& path, std::string_view bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return FailWith(ErrorFromErrno(errno, path));
  const bool written = WriteAll(fd, bytes);
  const int error = errno;
  close(fd);
  return written || FailWith(WriteError(error, path));
}

// The new name reaches the disk too. A failure here changes nothing for the
// caller: the file already holds the new bytes under its name.
void SyncFolder(const fs::path& folder) {
  const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

bool ReplaceFile(const WriteTarget& target, std::string_view bytes) {
  std::string temporary = (target.path.parent_path() / ("." + target.path.filename().string() + ".XXXXXX")).string();
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return FailWith(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno, target.path));
  // The replacement keeps the permissions of the file it replaces.
  fchmod(fd, target.existing ? (target.existing->st_mode & 07777) : 0644);
  // On the disk before it takes the name: a power cut must find the old
  // file or the new one, never an empty one.
  bool done = WriteAll(fd, bytes) && fsync(fd) == 0;
  int error = errno;
  if (close(fd) != 0 && done) done = false, error = errno;
  if (done && rename(temporary.c_str(), target.path.c_str()) != 0) done = false, error = errno;
  if (!done) {
    unlink(temporary.c_str());
    return FailWith(WriteError(error, target.path));
  }
  SyncFolder(target.path.parent_path());
  return true;
}

}  // namespace

bool WriteFileAtomically(const fs::path& path, std::string_view bytes, SpecialFiles special) {
  const std::optional<WriteTarget> target = TargetOf(path);
  if (!target) return false;
  if (target->existing) {
    const mode_t mode = target->existing->st_mode;
    if (S_ISDIR(mode) || IsReadOnlyMode(mode)) return FailWith(ERROR_ACCESS_DENIED);
    if (!S_ISREG(mode)) return special == SpecialFiles::WriteInto ? WriteInto(target->path, bytes) : FailWith(ERROR_ACCESS_DENIED);
  }
  return ReplaceFile(*target, bytes);
}
