// The job stream file a print writes. The job goes to a temporary file
// beside the output and takes the output's name only when it succeeded, so
// a failed or interrupted job leaves whatever was there before; a device or
// pipe named as output is written straight.
#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/win/types.h"

// From now on SIGINT, SIGTERM, SIGHUP and SIGPIPE remove the temporary file
// of the job being written and end the program with 128 + the signal; the
// output itself is never touched.
void RemoveTemporaryOnSignals();

class JobOutput {
 public:
  // Nothing, with the reason in *error, when the output cannot take a job:
  // it names the input file (also through a link), a folder or a read-only
  // file, or its folder cannot be written.
  static std::optional<JobOutput> Open(const std::filesystem::path& output, const std::filesystem::path& input,
                                       std::string* error);
  // Removes the temporary file unless Commit succeeded.
  ~JobOutput();
  JobOutput(JobOutput&& other) noexcept;
  JobOutput& operator=(JobOutput&&) = delete;
  JobOutput(const JobOutput&) = delete;
  JobOutput& operator=(const JobOutput&) = delete;

  void Write(const BYTE* bytes, DWORD size);
  // Closes the job and gives it the output's name; false, with the reason in
  // *error, when a write failed.
  bool Commit(std::string* error);

 private:
  JobOutput(std::filesystem::path output, std::filesystem::path written);

  std::filesystem::path output_;
  std::filesystem::path written_;  // the temporary file, or the output itself when it is a device
  std::ofstream stream_;
  bool committed_ = false;
};
