#include "tools/print-document/input_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/win/sim/host_files.h"

namespace {

std::string CannotRead(const std::filesystem::path& path, const std::string& why) {
  return "cannot read " + path.string() + ": " + why;
}

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

}  // namespace

InputFile::InputFile(std::filesystem::path path, int fd, const struct stat& opened)
    : path_(std::move(path)), fd_(fd), opened_(opened) {}

InputFile::~InputFile() { close(fd_); }

std::shared_ptr<const InputFile> InputFile::Open(const std::filesystem::path& path, std::string* error) {
  // Not waiting for a writer when the path names a FIFO: it is refused below.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat info{};
  if (fd < 0 || fstat(fd, &info) != 0) *error = CannotRead(path, std::strerror(errno));
  else if (!S_ISREG(info.st_mode)) *error = CannotRead(path, NotAFileReason(info.st_mode));
  else if (info.st_size == 0) *error = CannotRead(path, "the file is empty");
  else if (fcntl(fd, F_SETFL, 0) != 0) *error = CannotRead(path, std::strerror(errno));
  else return std::shared_ptr<const InputFile>(new InputFile(path, fd, info));
  if (fd >= 0) close(fd);
  return nullptr;
}

std::optional<size_t> InputFile::ReadUpTo(size_t offset, uint8_t* bytes, size_t count, std::string* error) const {
  size_t done = 0;
  while (done < count) {
    const ssize_t got = pread(fd_, bytes + done, count - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      *error = CannotRead(path_, std::strerror(errno));
      return std::nullopt;
    }
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

std::optional<std::vector<uint8_t>> InputFile::Head(size_t count, std::string* error) const {
  std::vector<uint8_t> bytes(std::min(count, size()));
  const std::optional<size_t> read = ReadUpTo(0, bytes.data(), bytes.size(), error);
  if (!read) return std::nullopt;
  bytes.resize(*read);
  return bytes;
}

bool InputFile::ReadAt(size_t offset, uint8_t* bytes, size_t count, std::string* error) const {
  const std::optional<size_t> read = ReadUpTo(offset, bytes, count, error);
  if (read && *read != count) *error = ChangedError();
  return read == count;
}

bool InputFile::Changed() const {
  struct stat now{};
  return fstat(fd_, &now) != 0 || now.st_size != opened_.st_size || !SameTime(now.st_mtim, opened_.st_mtim);
}

std::string InputFile::ChangedError() const {
  return path_.string() + " changed while it was printing; the job is not written";
}
