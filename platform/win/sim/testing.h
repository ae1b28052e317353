// Test support: a fresh, empty machine root for one test.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

// Makes a new temporary machine root, points the process at it (and sets the
// current directory to "C:\"), and on destruction removes it and restores
// what was there before.
class ScopedMachineRoot {
 public:
  ScopedMachineRoot();
  ~ScopedMachineRoot();
  ScopedMachineRoot(const ScopedMachineRoot&) = delete;
  ScopedMachineRoot& operator=(const ScopedMachineRoot&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::optional<std::string> previousRoot_;
  std::u16string previousDirectory_;
};
