// The document's file, held open from the start of the job to its end: what
// prints is the file that was opened, whatever takes its name meanwhile, and
// a file that changes while it prints (shortened, rewritten) is noticed
// rather than read past its end.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class InputFile {
 public:
  // Nothing, with the reason in *error, for a file that is not there, cannot
  // be read, is not a regular file or is empty.
  static std::shared_ptr<const InputFile> Open(const std::filesystem::path& path, std::string* error);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The open file, for readers that read it by position; the file keeps it.
  int descriptor() const { return fd_; }

  // The file's first bytes, at most count; nothing, with the reason in
  // *error, when they cannot be read.
  std::optional<std::vector<uint8_t>> Head(size_t count, std::string* error) const;
  // count bytes from offset on into bytes; false, with the reason in
  // *error, when they cannot be read or the file no longer holds them (it
  // changed).
  bool ReadAt(size_t offset, uint8_t* bytes, size_t count, std::string* error) const;
  // The file's size when it was opened.
  size_t size() const { return static_cast<size_t>(opened_.st_size); }

  // Whether the file's size or modification time differ from those it had
  // when it was opened.
  bool Changed() const;
  // The one line that says the file changed under the job.
  std::string ChangedError() const;

 private:
  InputFile(std::filesystem::path path, int fd, const struct stat& opened);
  // Bytes read from offset on, up to count or the file's end; nothing,
  // with the reason in *error, when they cannot be read.
  std::optional<size_t> ReadUpTo(size_t offset, uint8_t* bytes, size_t count, std::string* error) const;

  std::filesystem::path path_;
  int fd_;
  struct stat opened_;
};
