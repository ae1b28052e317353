/*
 * Translates host file modes and errors into the platform's terms, and keeps the table of open
 * files that share modes are checked against. Compatible, AllowsDelete and Add take no lock, so
 * the caller holds the table's mutex from the check to the step that relies on it. Remove takes
 * the mutex itself.
 */
#include "platform/win/sim/file_system.h"

#include "platform/win/errors.h"
#include "platform/win/files.h"

#include <algorithm>
#include <cerrno>

namespace fs = std::filesystem;

DWORD MissingFileError(const fs::path& path) {
  std::error_code ec;
  // Where the folder exists only the file is missing; otherwise the path is. With ec the test does
  // not throw, and a failed test counts as no folder.
  return fs::is_directory(path.parent_path(), ec) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

DWORD ErrorFromErrno(int error, const fs::path& path) {
  switch (error) {
    case ENOENT:
      return MissingFileError(path);
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EEXIST:
      return ERROR_FILE_EXISTS;
    case ENOTEMPTY:
      return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
      return ERROR_DISK_FULL;
    case ENAMETOOLONG:
      return ERROR_INVALID_NAME;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case ELOOP:
      return ERROR_CANT_RESOLVE_FILENAME;
    case EFBIG:
      return ERROR_FILE_TOO_LARGE;
    default:
      return ERROR_ACCESS_DENIED;
  }
}

// One write bit, whoever it is for, is enough to make the file writable.
bool IsReadOnlyMode(mode_t mode) { return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0; }

// Device and inode name the file itself, so its hard links share one id and one set of share
// rules.
FileId FileIdOf(const struct stat& st) { return FileId{st.st_dev, st.st_ino}; }

bool WantsRead(DWORD access) { return (access & (GENERIC_READ | GENERIC_ALL | FILE_READ_DATA)) != 0; }

bool WantsWrite(DWORD access) {
  return (access & (GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA | FILE_APPEND_DATA)) != 0;
}

OpenFiles& OpenFiles::Instance() {
  static OpenFiles instance;
  return instance;
}

bool OpenFiles::Compatible(FileId id, DWORD access, DWORD shareMode) const {
  return std::none_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
    // Sharing is tested both ways: the new access against the earlier share mode, and the earlier
    // access against the new one. If a file is open with FILE_SHARE_READ only, a second open for
    // writing fails at the second condition.
    if (!(e.id == id)) return false;
    return (WantsRead(access) && !(e.shareMode & FILE_SHARE_READ)) ||
           (WantsWrite(access) && !(e.shareMode & FILE_SHARE_WRITE)) ||
           (WantsRead(e.access) && !(shareMode & FILE_SHARE_READ)) ||
           (WantsWrite(e.access) && !(shareMode & FILE_SHARE_WRITE));
  });
}

bool OpenFiles::AllowsDelete(FileId id) const {
  // A file that nobody has open passes, since no entry carries its id.
  return std::all_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return !(e.id == id) || (e.shareMode & FILE_SHARE_DELETE); });
}

void OpenFiles::Add(const void* owner, FileId id, DWORD access, DWORD shareMode) {
  // The owner serves only as a key for Remove and is not dereferenced.
  entries_.push_back(Entry{owner, id, access, shareMode});
}

void OpenFiles::Remove(const void* owner) {
  std::lock_guard lock(mutex_);
  std::erase_if(entries_, [&](const Entry& e) { return e.owner == owner; });
}
