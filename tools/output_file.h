// A file a tool writes (a print's job stream, a decoded page). It goes to a
// temporary file beside the output and takes the output's name only when it
// was written whole, so a failed or interrupted tool leaves whatever was
// there before; a device or pipe named as output is written straight.
#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>


// From now on SIGINT, SIGTERM, SIGHUP and SIGPIPE remove the temporary file
// being written and end the program with 128 + the signal; the
// output itself is never touched.
void RemoveTemporaryOnSignals();

class OutputFile {
 public:
  // Nothing, with the reason in *error, when the output cannot be written:
  // it names the input file (also through a link), a folder or a read-only
  // file, or its folder cannot be written.
  static std::optional<OutputFile> Open(const std::filesystem::path& output, const std::filesystem::path& input,
                                       std::string* error);
  // Removes the temporary file unless Commit succeeded.
  ~OutputFile();
  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&&) = delete;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void Write(const void* bytes, size_t size);
  // Closes the file and gives it the output's name; false, with the reason in
  // *error, when a write failed.
  bool Commit(std::string* error);

 private:
  OutputFile(std::filesystem::path output, std::filesystem::path written);

  std::filesystem::path output_;
  std::filesystem::path written_;  // the temporary file, or the output itself when it is a device
  std::ofstream stream_;
  bool committed_ = false;
};
