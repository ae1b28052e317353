#include "tools/output_file.h"

#include "platform/win/sim/store_refusal.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

namespace fs = std::filesystem;

// The temporary file being written, as the signal handler sees it: its
// folder is set before its name, and the name is complete before the
// pointer names it.
std::atomic<int> g_heldFolder{-1};
std::atomic<const char*> g_heldName{nullptr};

void HoldTemporary(int folder, const std::string& name) {
  static std::string held;
  g_heldName = nullptr;
  held = name;
  g_heldFolder = folder;
  g_heldName = held.c_str();
}

void ReleaseTemporary() { g_heldName = nullptr; }

void RemoveHeldTemporary() {
  if (const char* name = g_heldName.load()) unlinkat(g_heldFolder.load(), name, 0);
}

extern "C" void RemoveTemporaryAndExit(int signal) {
  RemoveHeldTemporary();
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

std::string CannotWrite(const fs::path& output, const std::string& why) {
  return "cannot write " + output.string() + ": " + why;
}

std::string Reason(int error) { return std::strerror(error); }

// A file no one may write stays as it is, even for a user who could replace it.
bool ReadOnly(const struct stat& info, const fs::path& path) {
  return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(path.c_str(), W_OK) != 0;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

std::string IsTheInput(const std::string& output) {
  return "the output " + output + " is the input file; name another output";
}

// The permissions a new file gets, or those of the file it replaces.
mode_t ModeFor(const struct stat* replaced) {
  if (replaced != nullptr) return replaced->st_mode & 07777;
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// The temporary's name: the start of the output's name, so that a person
// sees whose it is, short enough for the name to be legal beside an output
// of any legal name; cut where a UTF-8 character begins.
std::string TemporaryName(const std::string& outputName) {
  constexpr size_t kKeptBytes = 32;
  size_t kept = std::min(outputName.size(), kKeptBytes);
  while (kept > 0 && kept < outputName.size() && (static_cast<unsigned char>(outputName[kept]) & 0xC0) == 0x80) --kept;
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char random[6] = {};
  if (getrandom(random, sizeof random, 0) != sizeof random) {
    for (unsigned char& byte : random) byte = static_cast<unsigned char>(std::rand());
  }
  std::string name = outputName.substr(0, kept) + '.';
  for (unsigned char byte : random) name += kLetters[byte % (sizeof kLetters - 1)];
  return name;
}

// A new file in the folder, named for the output, with the given
// permissions; -1 with errno set when none can be made.
int MakeTemporary(int folder, const std::string& outputName, mode_t mode, std::string* made) {
  constexpr int kTries = 100;
  for (int attempt = 0; attempt < kTries; ++attempt) {
    *made = TemporaryName(outputName);
    const int fd = openat(folder, made->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd >= 0 && fchmod(fd, mode) != 0) {
      const int error = errno;
      unlinkat(folder, made->c_str(), 0);
      close(fd);
      errno = error;
      return -1;
    }
    return fd;
  }
  errno = EEXIST;
  return -1;
}

// The folder a file is put in, opened to make and rename files in; reading
// it (to flush its entries) is not needed.
int OpenFolder(const fs::path& folder) {
  const fs::path path = folder.empty() ? fs::path(".") : folder;
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return fd >= 0 || errno != EACCES ? fd : open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// Puts the temporary in the name's place only where no file has the name:
// by a rename that cannot replace, or where the file system has none, by a
// second link that cannot either.
bool RenameWithoutReplacing(int folder, const std::string& from, const std::string& to) {
  if (renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  if (linkat(folder, from.c_str(), folder, to.c_str(), 0) != 0) return false;
  unlinkat(folder, from.c_str(), 0);
  return true;
}

}  // namespace

void HoldClosedStandardStreams() {
  for (int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (fcntl(stream, F_GETFD) >= 0 || errno != EBADF) continue;
    // Open for reading only, so that standard output or error reads as not open for writing.
    const int held = open("/dev/null", (stream == STDIN_FILENO ? O_WRONLY : O_RDONLY));
    if (held >= 0 && held != stream) dup2(held, stream), close(held);
  }
}

void RemoveTemporaryOnEarlyEnd() {
  static_assert(std::atomic<const char*>::is_always_lock_free && std::atomic<int>::is_always_lock_free);
  struct sigaction action{};
  action.sa_handler = RemoveTemporaryAndExit;
  action.sa_mask = RemovingSignals();
  for (int signal : kRemovingSignals) sigaction(signal, &action, nullptr);
  SetRefusalCleanup(RemoveHeldTemporary);
}

OutputFile::OutputFile(fs::path shownName, Placing placing, int folder, std::string name, int fd)
    : shown_(std::move(shownName)), placing_(placing), folder_(folder), name_(std::move(name)), fd_(fd) {}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : shown_(std::move(other.shown_)),
      placing_(other.placing_),
      folder_(std::exchange(other.folder_, -1)),
      name_(std::move(other.name_)),
      temporary_(std::move(other.temporary_)),
      fd_(std::exchange(other.fd_, -1)),
      held_(std::move(other.held_)),
      writeError_(other.writeError_),
      committed_(std::exchange(other.committed_, true)) {}

OutputFile::~OutputFile() {
  Close();
  if (!committed_ && !temporary_.empty()) {
    unlinkat(folder_, temporary_.c_str(), 0);
    ReleaseTemporary();
  }
  if (folder_ >= 0) close(folder_);
}

std::optional<OutputFile> OutputFile::Open(const fs::path& output, const fs::path& input, std::string* error) {
  struct stat source{};
  const bool inputThere = stat(input.c_str(), &source) == 0;
  // "-" is standard output, as for any filter.
  if (output == "-") {
    struct stat info{};
    const int mode = fcntl(STDOUT_FILENO, F_GETFL);
    const int fd = fstat(STDOUT_FILENO, &info) == 0 ? fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3) : -1;
    if (fd < 0) *error = CannotWrite("standard output", Reason(errno));
    else if (inputThere && SameFile(info, source)) *error = "standard output is the input file; name another output";
    else if ((mode & O_ACCMODE) == O_RDONLY) *error = CannotWrite("standard output", "it is not open for writing");
    else return OutputFile("standard output", Placing::Straight, -1, {}, fd);
    if (fd >= 0) close(fd);
    return std::nullopt;
  }
  struct stat link{}, existing{};
  const bool there = lstat(output.c_str(), &link) == 0;
  if (!there && errno != ENOENT) {
    *error = CannotWrite(output, Reason(errno));
    return std::nullopt;
  }
  if (there && stat(output.c_str(), &existing) != 0) {
    *error = CannotWrite(output, errno == ENOENT ? "it is a link to a file that is not there" : Reason(errno));
    return std::nullopt;
  }
  if (there && inputThere && SameFile(existing, source)) {
    *error = IsTheInput(output.string());
    return std::nullopt;
  }
  if (there && S_ISDIR(existing.st_mode)) {
    *error = CannotWrite(output, "it is a folder");
    return std::nullopt;
  }
  if (there && !S_ISREG(existing.st_mode)) {
    const int fd = open(output.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
      *error = CannotWrite(output, Reason(errno));
      return std::nullopt;
    }
    return OutputFile(output, Placing::Straight, -1, {}, fd);
  }
  if (there && ReadOnly(existing, output)) {
    *error = CannotWrite(output, "the file is read-only");
    return std::nullopt;
  }
  // A file reached through links is replaced where it is; the links stay.
  fs::path placed = output;
  if (there && S_ISLNK(link.st_mode)) {
    char real[PATH_MAX];
    if (realpath(output.c_str(), real) == nullptr) {
      *error = CannotWrite(output, Reason(errno));
      return std::nullopt;
    }
    placed = real;
  }
  if (placed.filename().empty()) {
    *error = CannotWrite(output, "it names a folder");
    return std::nullopt;
  }
  OutputFile file(output, Placing::Replacing, OpenFolder(placed.parent_path()), placed.filename().string(), -1);
  if (!file.Start(there ? &existing : nullptr, error)) return std::nullopt;
  return file;
}

std::optional<OutputFile> OutputFile::OpenNew(const fs::path& output, std::string* error) {
  OutputFile file(output, Placing::New, OpenFolder(output.parent_path()), output.filename().string(), -1);
  if (!file.Start(nullptr, error)) return std::nullopt;
  return file;
}

bool OutputFile::Start(const struct stat* replaced, std::string* error) {
  SignalsWaiting waiting;
  fd_ = folder_ < 0 ? -1 : MakeTemporary(folder_, name_, ModeFor(replaced), &temporary_);
  if (fd_ < 0) {
    *error = CannotWrite(shown_, Reason(errno));
    temporary_.clear();
    return false;
  }
  HoldTemporary(folder_, temporary_);
  return true;
}

void OutputFile::Write(const void* bytes, size_t size) {
  constexpr size_t kHeldBytes = 1 << 16;
  if (writeError_ != 0) return;
  const char* from = static_cast<const char*>(bytes);
  held_.insert(held_.end(), from, from + size);
  if (held_.size() >= kHeldBytes) Drain();
}

bool OutputFile::Drain() {
  for (size_t done = 0; writeError_ == 0 && done < held_.size();) {
    const ssize_t wrote = write(fd_, held_.data() + done, held_.size() - done);
    if (wrote > 0) done += static_cast<size_t>(wrote);
    else if (wrote < 0 && errno != EINTR) writeError_ = errno;
  }
  held_.clear();
  return writeError_ == 0;
}

bool OutputFile::Commit(std::string* error) {
  const bool written = Drain() && (placing_ == Placing::Straight || fsync(fd_) == 0);
  if (!written && writeError_ == 0) writeError_ = errno;
  const int closed = close(std::exchange(fd_, -1));
  if (written && closed != 0) writeError_ = errno;
  if (writeError_ != 0) {
    *error = CannotWrite(shown_, Reason(writeError_));
    return false;
  }
  if (placing_ != Placing::Straight && !PutInPlace()) {
    *error = CannotWrite(shown_, errno == EEXIST ? "a file of that name is there already" : Reason(errno));
    return false;
  }
  ReleaseTemporary();
  committed_ = true;
  return true;
}

bool OutputFile::PutInPlace() {
  const bool put = placing_ == Placing::New ? RenameWithoutReplacing(folder_, temporary_, name_)
                                            : renameat(folder_, temporary_.c_str(), folder_, name_.c_str()) == 0;
  // The new name lasts once the folder is on the disk too; not every folder can be flushed.
  if (put) fsync(folder_);
  return put;
}

void OutputFile::Close() {
  if (fd_ >= 0) close(std::exchange(fd_, -1));
}
