// Whole-file reads and atomic replacement of host files.
#include "platform/win/sim/host_files.h"

#include "platform/win/errors.h"
#include "platform/win/files.h"
#include "platform/win/sim/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace fs = std::filesystem;

std::optional<std::string> ReadHostFile(const fs::path& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    SetLastError(ErrorFromErrno(errno, path));
    return std::nullopt;
  }
  std::string bytes;
  char chunk[65536];
  ssize_t n;
  while ((n = read(fd, chunk, sizeof chunk)) != 0) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close(fd);
      SetLastError(ERROR_READ_FAULT);
      return std::nullopt;
    }
    bytes.append(chunk, static_cast<size_t>(n));
  }
  close(fd);
  return bytes;
}

bool WriteFileAtomically(const fs::path& path, std::string_view bytes) {
  struct stat st;
  const bool exists = stat(path.c_str(), &st) == 0;
  if (exists && IsReadOnlyMode(st.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  std::string pattern = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0) {
    SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno, path));
    return false;
  }
  // The replacement keeps the permissions of the file it replaces.
  fchmod(fd, exists ? (st.st_mode & 07777) : 0644);
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  const bool complete = written == bytes.size();
  const int writeError = errno;
  close(fd);
  if (!complete || std::rename(name.data(), path.c_str()) != 0) {
    SetLastError(!complete && writeError == ENOSPC ? ERROR_DISK_FULL : ErrorFromErrno(errno, path));
    unlink(name.data());
    return false;
  }
  return true;
}
