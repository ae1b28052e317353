/*
 * Takes a blocking exclusive flock on a file it creates if absent, and closing the descriptor
 * gives the lock up again.
 */
#include "platform/win/sim/state_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

StateLock::StateLock(const std::filesystem::path& folder, std::string_view name)
    : fd_(::open((folder / (std::string(name) + ".lock")).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
  // On failure fd_ goes to -1, so Held() is false and the destructor closes nothing.
  if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

StateLock::~StateLock() {
  if (fd_ >= 0) ::close(fd_);
}
