// Whole-file reads of host files that tell "not there" from "cannot be read".
#include "platform/win/sim/host_files.h"

#include "platform/win/sim/file_system.h"
#include "platform/win/sim/store_refusal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fs = std::filesystem;

namespace {

HostFileRead Unreadable(std::string reason, DWORD error) {
  return {HostFileOutcome::Unreadable, {}, std::move(reason), error};
}

// Only ENOENT counts as missing. Other failures, such as a folder that may not be searched, are
// unreadable, so that a file which may well exist is not taken for an absent one.
HostFileRead FromErrno(int error, const fs::path& path) {
  if (error == ENOENT) return {HostFileOutcome::Missing, {}, {}, MissingFileError(path)};
  return Unreadable(std::strerror(error), error == EIO ? ERROR_READ_FAULT : ErrorFromErrno(error, path));
}

HostFileRead NotAFile(mode_t mode) { return Unreadable(NotAFileReason(mode), ERROR_ACCESS_DENIED); }

// Reads to the end of the file; the caller still owns fd and closes it. The type is checked again
// on the descriptor because the path may have come to name something else since the caller's stat.
HostFileRead ReadOpenFile(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0) return Unreadable(std::strerror(errno), ERROR_READ_FAULT);
  if (!S_ISREG(st.st_mode)) return NotAFile(st.st_mode);
  HostFileRead result{HostFileOutcome::Read, {}, {}, ERROR_SUCCESS};
  char chunk[65536];
  for (;;) {
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n == 0) return result;
    if (n < 0 && errno == EINTR) continue;
    // The bytes gathered so far are dropped, so a partly read file is not passed off as a whole
    // one.
    if (n < 0) return Unreadable(std::strerror(errno), ERROR_READ_FAULT);
    result.bytes.append(chunk, static_cast<size_t>(n));
  }
}

}  // namespace

std::string NotAFileReason(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a folder";
  if (S_ISFIFO(mode)) return "it is a FIFO";
  if (S_ISSOCK(mode)) return "it is a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device";
  return "it is not a regular file";
}

HostFileRead ReadHostFileOutcome(const fs::path& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    // Saved first, because the lstat below may overwrite errno. stat follows links and lstat does
    // not: ENOENT from the one and success from the other mean a link whose target is gone.
    const int error = errno;
    struct stat link;
    if (error == ENOENT && lstat(path.c_str(), &link) == 0) {
      return Unreadable("it is a link to nothing", ERROR_FILE_NOT_FOUND);
    }
    return FromErrno(error, path);
  }
  if (!S_ISREG(st.st_mode)) return NotAFile(st.st_mode);
  // Should a FIFO take the file's place after the look above, the open must
  // still not wait for a writer.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return FromErrno(errno, path);
  HostFileRead result = ReadOpenFile(fd);
  close(fd);
  return result;
}

std::optional<std::string> ReadHostFile(const fs::path& path) {
  HostFileRead result = ReadHostFileOutcome(path);
  if (result.outcome == HostFileOutcome::Read) return std::move(result.bytes);
  // Missing and unreadable files both give nullopt here; the last error tells them apart. An empty
  // file gives an empty string instead.
  SetLastError(result.error);
  return std::nullopt;
}

// Here nullopt stands for a missing file alone; an unreadable one goes to RefuseUnreadableFile
// with its reason.
std::optional<std::string> ReadStoreFile(const fs::path& path) {
  HostFileRead result = ReadHostFileOutcome(path);
  if (result.outcome == HostFileOutcome::Unreadable) RefuseUnreadableFile(path, result.reason);
  if (result.outcome == HostFileOutcome::Missing) return std::nullopt;
  return std::move(result.bytes);
}
