// A file-size limit on this process's writes, so that a test can make a
// write fail part way for any user, root included.
#pragma once

#include <signal.h>
#include <sys/resource.h>

// Lets file writes of this process stop at `limit` bytes while it lives; a
// write past it fails instead of raising SIGXFSZ (ignored meanwhile, which
// programs started meanwhile inherit).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t limit) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = signal(SIGXFSZ, SIG_IGN);
    rlimit reduced = saved_;
    reduced.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &reduced);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, previous_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  sighandler_t previous_;
};
