// The lock that serialises changes to one state store of the simulated
// machine between the processes that share it: a lock file beside the
// store's files, held while the object lives.
#pragma once

#include <filesystem>
#include <string_view>

class StateLock {
 public:
  StateLock(const std::filesystem::path& folder, std::string_view name);
  ~StateLock();
  StateLock(const StateLock&) = delete;
  StateLock& operator=(const StateLock&) = delete;
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_;
};
