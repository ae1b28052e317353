#include "tools/output_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace {

// The temporary file being written, as the signal handler sees
// it: the path is complete before the pointer names it.
std::atomic<const char*> g_heldTemporary{nullptr};

void HoldTemporary(const std::filesystem::path& path) {
  static std::string held;
  g_heldTemporary = nullptr;
  std::error_code ec;
  held = std::filesystem::absolute(path, ec).string();
  g_heldTemporary = held.c_str();
}

void ReleaseTemporary() { g_heldTemporary = nullptr; }

extern "C" void RemoveTemporaryAndExit(int signal) {
  if (const char* path = g_heldTemporary.load()) unlink(path);
  _exit(128 + signal);
}

constexpr int kRemovingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

sigset_t RemovingSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (int signal : kRemovingSignals) sigaddset(&signals, signal);
  return signals;
}

// Keeps those signals waiting while the temporary file is made and named to
// the handler: one arriving in between would end the program and leave the
// file behind.
class SignalsWaiting {
 public:
  SignalsWaiting() {
    const sigset_t signals = RemovingSignals();
    pthread_sigmask(SIG_BLOCK, &signals, &before_);
  }
  ~SignalsWaiting() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  SignalsWaiting(const SignalsWaiting&) = delete;
  SignalsWaiting& operator=(const SignalsWaiting&) = delete;

 private:
  sigset_t before_;
};

std::optional<struct stat> StatOf(const std::filesystem::path& path) {
  struct stat info{};
  if (stat(path.c_str(), &info) != 0) return std::nullopt;
  return info;
}

std::string CannotWrite(const std::filesystem::path& output, const std::string& why) {
  return "cannot write " + output.string() + ": " + why;
}

// A file no one may write stays as it is, even for a user who could replace it.
bool ReadOnly(const struct stat& info, const std::filesystem::path& path) {
  return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(path.c_str(), W_OK) != 0;
}

// The permissions a new file gets, or those of the file it replaces.
mode_t ModeFor(const std::optional<struct stat>& replaced) {
  if (replaced) return replaced->st_mode & 07777;
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

void RemoveTemporaryOnSignals() {
  static_assert(std::atomic<const char*>::is_always_lock_free);
  struct sigaction action{};
  action.sa_handler = RemoveTemporaryAndExit;
  action.sa_mask = RemovingSignals();
  for (int signal : kRemovingSignals) sigaction(signal, &action, nullptr);
}

OutputFile::OutputFile(std::filesystem::path output, std::filesystem::path written)
    : output_(std::move(output)), written_(std::move(written)) {
  stream_.open(written_, std::ios::binary | std::ios::out | (written_ == output_ ? std::ios::app : std::ios::trunc));
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : output_(std::move(other.output_)),
      written_(std::move(other.written_)),
      stream_(std::move(other.stream_)),
      committed_(other.committed_) {
  other.committed_ = true;
}

OutputFile::~OutputFile() {
  if (committed_ || written_ == output_) return;
  stream_.close();
  std::error_code ignored;
  std::filesystem::remove(written_, ignored);
  ReleaseTemporary();
}

std::optional<OutputFile> OutputFile::Open(const std::filesystem::path& output, const std::filesystem::path& input,
                                         std::string* error) {
  std::optional<struct stat> existing = StatOf(output);
  std::optional<struct stat> source = StatOf(input);
  if (existing && source && existing->st_dev == source->st_dev && existing->st_ino == source->st_ino) {
    *error = "the output " + output.string() + " is the input file; name another output";
    return std::nullopt;
  }
  if (existing && S_ISDIR(existing->st_mode)) {
    *error = CannotWrite(output, "it is a folder");
    return std::nullopt;
  }
  if (existing && !S_ISREG(existing->st_mode)) {
    OutputFile device(output, output);
    if (!device.stream_) {
      *error = CannotWrite(output, std::strerror(errno));
      return std::nullopt;
    }
    return device;
  }
  if (existing && ReadOnly(*existing, output)) {
    *error = CannotWrite(output, "the file is read-only");
    return std::nullopt;
  }
  std::string pattern = output.string() + ".XXXXXX";
  {
    SignalsWaiting waiting;
    int fd = mkstemp(pattern.data());
    if (fd < 0 || fchmod(fd, ModeFor(existing)) != 0) {
      *error = CannotWrite(output, std::strerror(errno));
      if (fd >= 0) unlink(pattern.c_str()), close(fd);
      return std::nullopt;
    }
    HoldTemporary(pattern);
    close(fd);
  }
  OutputFile temporary(output, pattern);
  if (!temporary.stream_) {
    *error = CannotWrite(output, std::strerror(errno));
    return std::nullopt;
  }
  return temporary;
}

void OutputFile::Write(const void* bytes, size_t size) {
  stream_.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
}

bool OutputFile::Commit(std::string* error) {
  stream_.close();
  if (!stream_) {
    *error = CannotWrite(output_, "writing failed");
    return false;
  }
  if (written_ != output_ && rename(written_.c_str(), output_.c_str()) != 0) {
    *error = CannotWrite(output_, std::strerror(errno));
    return false;
  }
  ReleaseTemporary();
  committed_ = true;
  return true;
}
