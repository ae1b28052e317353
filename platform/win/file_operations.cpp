// Whole-file and folder operations: delete, copy, move, folders, attributes.
#include "platform/win/errors.h"
#include "platform/win/files.h"
#include "platform/win/sim/file_system.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/sim/machine.h"
#include "platform/win/strings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

namespace fs = std::filesystem;

namespace {

// Gives nothing for whatever reason stat fails. Symbolic links are followed, so the answer
// describes the file behind one.
std::optional<struct stat> StatOf(const fs::path& host) {
  struct stat st;
  if (stat(host.c_str(), &st) != 0) return std::nullopt;
  return st;
}

// A path that names an existing file (not a folder) which may be replaced or
// removed: not read-only and not open without delete sharing.
DWORD CheckReplaceable(const struct stat& st) {
  // A folder is refused here as well, with the same error as a read-only file.
  if (S_ISDIR(st.st_mode) || IsReadOnlyMode(st.st_mode)) return ERROR_ACCESS_DENIED;
  if (!OpenFiles::Instance().AllowsDelete(FileIdOf(st))) return ERROR_SHARING_VIOLATION;
  return ERROR_SUCCESS;
}

// The target of a rename that changes only the case of the name: the folder
// of the found entry with the name as the caller spelled it.
fs::path SpelledAsGiven(const fs::path& found, std::u16string_view given) {
  // Needs a path that parses and has at least one part; MoveFileExW calls it only after the target
  // has been mapped and found.
  const auto parsed = ParseWindowsPath(given);
  return found.parent_path() / Utf16ToUtf8(parsed->parts.back());
}

// Both paths of a copy or a move, or nothing with the last error set.
std::optional<std::pair<fs::path, fs::path>> MapPair(LPCWSTR existing, LPCWSTR target) {
  const auto from = MapWindowsPath(WideView(existing));
  // The target is mapped only when the source was, so the last error belongs to the first path
  // that failed.
  const auto to = from ? MapWindowsPath(WideView(target)) : std::nullopt;
  if (!to) return std::nullopt;
  return std::pair{*from, *to};
}

// The copy takes the target's name only once it is whole: a copy that
// fails (a full disk, a file-size limit) leaves the target as it was.
BOOL CopyContents(const fs::path& from, const fs::path& to) {
  HostFileRead source = ReadHostFileOutcome(from);
  if (source.outcome != HostFileOutcome::Read) return FailWith(source.error);
  if (!WriteFileAtomically(to, source.bytes)) return FALSE;
  std::error_code ec;
  // Carries the mode over, so the copy of a read-only file is read-only too. A failure here is
  // ignored, as the contents are already in place.
  fs::permissions(to, fs::status(from, ec).permissions(), ec);
  return TRUE;
}

}  // namespace

BOOL DeleteFileW(LPCWSTR path) {
  const auto host = MapWindowsPath(WideView(path));
  if (!host) return FALSE;
  // Held until the file is gone: OpenDiskFile takes the same mutex, so no handle can be opened
  // between the check and the unlink.
  std::lock_guard lock(OpenFiles::Instance().Mutex());
  const auto st = StatOf(*host);
  if (!st) return FailWith(MissingFileError(*host));
  // The host would not object by itself: unlink looks at the folder's permissions, not at the
  // file's mode or its open handles.
  if (const DWORD error = CheckReplaceable(*st)) return FailWith(error);
  // FailWith sets the last error and counts as false, so the right side runs, and decides the
  // result, only when unlink failed.
  return unlink(host->c_str()) == 0 || FailWith(ErrorFromErrno(errno, *host));
}

BOOL DeleteFileA(LPCSTR path) { return DeleteFileW(Utf8ToUtf16(NarrowView(path)).c_str()); }

BOOL CopyFileW(LPCWSTR existing, LPCWSTR target, BOOL failIfExists) {
  const auto paths = MapPair(existing, target);
  if (!paths) return FALSE;
  const auto& [from, to] = *paths;
  OpenFiles& open = OpenFiles::Instance();
  std::lock_guard lock(open.Mutex());
  const auto source = StatOf(from);
  if (!source) return FailWith(MissingFileError(from));
  if (S_ISDIR(source->st_mode)) return FailWith(ERROR_ACCESS_DENIED);
  // Asks to read while sharing only reading. A source that is open for writing is therefore
  // refused, even if its own share mode allows everything.
  if (!open.Compatible(FileIdOf(*source), GENERIC_READ, FILE_SHARE_READ)) return FailWith(ERROR_SHARING_VIOLATION);
  if (const auto dest = StatOf(to)) {
    // Tested first, so an existing target gives this error even if it is also read-only or in use.
    if (failIfExists) return FailWith(ERROR_FILE_EXISTS);
    if (const DWORD error = CheckReplaceable(*dest)) return FailWith(error);
    // Compared by file id rather than by path, so a hard link to the source is recognised as well.
    // Without this the file would be copied onto itself.
    if (FileIdOf(*dest) == FileIdOf(*source)) return FailWith(ERROR_SHARING_VIOLATION);
  }
  return CopyContents(from, to);
}

BOOL CopyFileA(LPCSTR existing, LPCSTR target, BOOL failIfExists) {
  return CopyFileW(Utf8ToUtf16(NarrowView(existing)).c_str(), Utf8ToUtf16(NarrowView(target)).c_str(), failIfExists);
}

BOOL MoveFileExW(LPCWSTR existing, LPCWSTR target, DWORD flags) {
  const auto paths = MapPair(existing, target);
  if (!paths) return FALSE;
  const fs::path& from = paths->first;
  fs::path to = paths->second;
  OpenFiles& open = OpenFiles::Instance();
  std::lock_guard lock(open.Mutex());
  const auto source = StatOf(from);
  if (!source) return FailWith(MissingFileError(from));
  // A move takes the old name away, so handles open on the source have to share deletion. A
  // read-only source may still move.
  if (!open.AllowsDelete(FileIdOf(*source))) return FailWith(ERROR_SHARING_VIOLATION);
  if (const auto dest = StatOf(to)) {
    if (FileIdOf(*dest) == FileIdOf(*source)) {
      // Both paths lead to one file. When report.txt is moved to Report.txt, the target is found
      // under its old spelling, and without the new one the rename would change nothing.
      to = SpelledAsGiven(to, WideView(target));
    } else if ((flags & MOVEFILE_REPLACE_EXISTING) == 0) {
      return FailWith(ERROR_ALREADY_EXISTS);
    } else if (const DWORD error = CheckReplaceable(*dest)) {
      return FailWith(error);
    }
  }
  // rename replaces an existing target without asking, which is why the flag, the mode and the
  // sharing were settled above.
  if (std::rename(from.c_str(), to.c_str()) == 0) return TRUE;
  if (errno != EXDEV) return FailWith(ErrorFromErrno(errno, to));
  // Another drive: only a file may move, and only by copying.
  constexpr DWORD ERROR_NOT_SAME_DEVICE = 17;
  if ((flags & MOVEFILE_COPY_ALLOWED) == 0 || S_ISDIR(source->st_mode)) return FailWith(ERROR_NOT_SAME_DEVICE);
  // The source goes only once the copy is complete. If it cannot be removed, both files remain and
  // the call fails.
  return CopyContents(from, to) && (unlink(from.c_str()) == 0 || FailWith(ErrorFromErrno(errno, from)));
}

BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES) {
  const auto host = MapWindowsPath(WideView(path));
  if (!host) return FALSE;
  if (StatOf(*host)) return FailWith(ERROR_ALREADY_EXISTS);
  // The process's umask takes its bits out of 0777.
  if (mkdir(host->c_str(), 0777) == 0) return TRUE;
  // mkdir creates only the last part, so ENOENT means that a folder before it is missing.
  return FailWith(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno, *host));
}

BOOL CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES security) {
  return CreateDirectoryW(Utf8ToUtf16(NarrowView(path)).c_str(), security);
}

BOOL RemoveDirectoryW(LPCWSTR path) {
  const auto host = MapWindowsPath(WideView(path));
  if (!host) return FALSE;
  const auto st = StatOf(*host);
  if (!st) return FailWith(MissingFileError(*host));
  // Tested ahead of rmdir, whose ENOTDIR would be reported as ERROR_PATH_NOT_FOUND. A folder that
  // still has entries is left to rmdir.
  if (!S_ISDIR(st->st_mode)) return FailWith(ERROR_DIRECTORY);
  return rmdir(host->c_str()) == 0 || FailWith(ErrorFromErrno(errno, *host));
}

DWORD GetFileAttributesW(LPCWSTR path) {
  const auto host = MapWindowsPath(WideView(path));
  if (!host) return INVALID_FILE_ATTRIBUTES;
  const auto st = StatOf(*host);
  if (!st) {
    SetLastError(MissingFileError(*host));
    return INVALID_FILE_ATTRIBUTES;
  }
  DWORD attributes = S_ISDIR(st->st_mode) ? FILE_ATTRIBUTE_DIRECTORY : 0;
  if (IsReadOnlyMode(st->st_mode)) attributes |= FILE_ATTRIBUTE_READONLY;
  // FILE_ATTRIBUTE_NORMAL is reported only when no other attribute applies; it is not combined
  // with them.
  return attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
}

DWORD GetFileAttributesA(LPCSTR path) { return GetFileAttributesW(Utf8ToUtf16(NarrowView(path)).c_str()); }

BOOL SetFileAttributesW(LPCWSTR path, DWORD attributes) {
  const auto host = MapWindowsPath(WideView(path));
  if (!host) return FALSE;
  const auto st = StatOf(*host);
  if (!st) return FailWith(MissingFileError(*host));
  // Only the read-only attribute is carried into the mode; the others are ignored. Setting it
  // clears all three write bits, as IsReadOnlyMode demands, and clearing it gives back the owner's
  // alone: 0664 becomes 0444, and then 0644.
  const mode_t mode = (attributes & FILE_ATTRIBUTE_READONLY) ? (st->st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH))
                                                              : (st->st_mode | S_IWUSR);
  // The mask drops the file type, which st_mode holds along with the permissions.
  return chmod(host->c_str(), mode & 07777) == 0 || FailWith(ErrorFromErrno(errno, *host));
}
