// Internals shared by the file functions: host error mapping and the table
// of open files that enforces the sharing modes.
#pragma once

#include "platform/win/types.h"

#include <sys/stat.h>

#include <filesystem>
#include <mutex>
#include <vector>

// ERROR_FILE_NOT_FOUND when the folder of path exists, else
// ERROR_PATH_NOT_FOUND.
DWORD MissingFileError(const std::filesystem::path& path);
DWORD ErrorFromErrno(int error, const std::filesystem::path& path);

// A read-only file or folder: no write permission for anyone (kept as the
// platform's read-only attribute; checked explicitly, since root may write
// regardless of the mode).
bool IsReadOnlyMode(mode_t mode);

struct FileId {
  dev_t device;
  ino_t inode;
  bool operator==(const FileId&) const = default;
};

FileId FileIdOf(const struct stat& st);

// Every open of a disk file in this process, with its access and sharing.
class OpenFiles {
 public:
  static OpenFiles& Instance();

  std::mutex& Mutex() { return mutex_; }
  // Compatible, AllowsDelete and Add with Mutex() held; Remove takes it.
  bool Compatible(FileId id, DWORD access, DWORD shareMode) const;
  bool AllowsDelete(FileId id) const;
  void Add(const void* owner, FileId id, DWORD access, DWORD shareMode);
  void Remove(const void* owner);

 private:
  struct Entry {
    const void* owner;
    FileId id;
    DWORD access;
    DWORD shareMode;
  };
  std::mutex mutex_;
  std::vector<Entry> entries_;
};

bool WantsRead(DWORD access);
bool WantsWrite(DWORD access);
