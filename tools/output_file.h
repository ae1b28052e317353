// A file a tool writes (a print's job stream, a decoded page). It goes to a
// temporary file beside the output and takes the output's name only when it
// was written whole and flushed, so a failed or interrupted tool leaves
// whatever was there before; a device or pipe named as output, and standard
// output ("-"), are written straight.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Makes each closed standard stream a stream of /dev/null that is not open
// the way it is used, so that no file the program opens takes its place and
// "-" cannot write into that file.
void HoldClosedStandardStreams();

// From now on SIGINT, SIGTERM, SIGHUP and SIGPIPE remove the temporary file
// being written and end the program with 128 + the signal, and a state file
// of the machine that cannot be read, which ends the program at once,
// removes it too; the output itself is never touched.
void RemoveTemporaryOnEarlyEnd();

class OutputFile {
 public:
  // An output that takes the place of the file of that name, if any (through
  // a symbolic link: of the link's target, the link kept). Nothing, with the
  // reason in *error, when it cannot be written: it names the input file
  // (also through a link), a folder, a read-only file or a link to nothing,
  // or its folder cannot be written. "-" is standard output.
  static std::optional<OutputFile> Open(const std::filesystem::path& output, const std::filesystem::path& input,
                                        std::string* error);
  // An output that only ever takes a name no file has: when some file
  // takes that name before Commit, Commit fails and that file stays.
  static std::optional<OutputFile> OpenNew(const std::filesystem::path& output, std::string* error);

  // Removes the temporary file unless Commit succeeded.
  ~OutputFile();
  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&&) = delete;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // A failed write is reported by Commit; nothing more is written after it.
  void Write(const void* bytes, size_t size);
  // Writes what is held, flushes the file to the disk and gives it the
  // output's name; false, with the reason in *error, when a write failed or
  // the name cannot be taken.
  bool Commit(std::string* error);

 private:
  enum class Placing { Straight, Replacing, New };
  OutputFile(std::filesystem::path shownName, Placing placing, int folder, std::string name, int fd);
  // Makes the temporary file, with the permissions of the file it replaces.
  bool Start(const struct stat* replaced, std::string* error);
  bool Drain();
  bool PutInPlace();
  void Close();

  std::filesystem::path shown_;  // the output as the person named it, for messages
  Placing placing_;
  int folder_ = -1;   // the output's folder, with a temporary in it
  std::string name_;  // the output's name in that folder
  std::string temporary_;
  int fd_ = -1;
  std::vector<char> held_;
  int writeError_ = 0;  // errno of the first write that failed
  bool committed_ = false;
};
