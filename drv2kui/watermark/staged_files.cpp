#include "drv2kui/watermark/staged_files.h"

#include "platform/win/errors.h"
#include "platform/win/files.h"

namespace {

// The folder of path: up to its last separator.
std::u16string FolderOf(const std::u16string& path) {
  const size_t cut = path.find_last_of(u"\\/");
  return cut == std::u16string::npos ? std::u16string(u".") : path.substr(0, cut);
}

// A new empty file beside path; empty when none can be made.
std::u16string NewFileBeside(const std::u16string& path, const char16_t* prefix) {
  WCHAR name[MAX_PATH] = {};
  if (GetTempFileNameW(FolderOf(path).c_str(), prefix, 0, name) == 0) return u"";
  return name;
}

}  // namespace

StagedFiles::~StagedFiles() {
  for (const Entry& entry : entries_)
    if (!entry.placed) DeleteFileW(entry.file.c_str());
}

std::u16string StagedFiles::NewFileFor(const std::u16string& target) {
  std::u16string file = NewFileBeside(target, u"WMK");
  if (!file.empty()) entries_.push_back({file, target, u"", false});
  return file;
}

// Moves the old target out of the way, into a new file beside it, from
// where it can come back. A target that a new file could not replace stops
// the set before anything changed.
bool StagedFiles::SetAside(Entry& entry) {
  const DWORD attributes = GetFileAttributesW(entry.target.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return true;  // nothing to keep
  if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  std::u16string aside = NewFileBeside(entry.target, u"WMO");
  if (aside.empty()) return false;
  if (!MoveFileExW(entry.target.c_str(), aside.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    const DWORD error = GetLastError();
    DeleteFileW(aside.c_str());
    SetLastError(error);
    return false;
  }
  entry.setAside = std::move(aside);
  return true;
}

bool StagedFiles::PutInPlace() {
  for (Entry& entry : entries_)
    if (!SetAside(entry)) return GiveBack();
  for (Entry& entry : entries_) {
    if (!MoveFileExW(entry.file.c_str(), entry.target.c_str(), 0)) return GiveBack();
    entry.placed = true;
  }
  for (const Entry& entry : entries_)
    if (!entry.setAside.empty()) DeleteFileW(entry.setAside.c_str());
  entries_.clear();
  return true;
}

// Every target as it was before PutInPlace; false, with the error that
// stopped it.
bool StagedFiles::GiveBack() {
  const DWORD error = GetLastError();
  for (Entry& entry : entries_) {
    if (entry.placed && MoveFileExW(entry.target.c_str(), entry.file.c_str(), MOVEFILE_REPLACE_EXISTING))
      entry.placed = false;
    // An old file that cannot come back stays where it was set aside: it is
    // never deleted.
    if (!entry.setAside.empty() && MoveFileExW(entry.setAside.c_str(), entry.target.c_str(), 0))
      entry.setAside.clear();
  }
  SetLastError(error);
  return false;
}
