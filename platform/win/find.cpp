// Folder listings with wildcards, and temporary file names.
#include "platform/win/errors.h"
#include "platform/win/files.h"
#include "platform/win/sim/file_system.h"
#include "platform/win/sim/kernel_objects.h"
#include "platform/win/sim/machine.h"
#include "platform/win/strings.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <random>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The stat result is kept beside the name, so filling the find data later needs no further access
// to the file system.
struct FoundEntry {
  std::u16string name;
  struct stat st;
};

// The list behind a find handle is a snapshot: files made or removed after it was gathered do not
// change it. next_ only moves forward, so at the end Next keeps returning false and leaves data
// untouched.
class FindObject : public KernelObject {
 public:
  explicit FindObject(std::vector<FoundEntry> entries) : entries_(std::move(entries)) {}
  bool Next(WIN32_FIND_DATAW* data) {
    if (next_ == entries_.size()) return false;
    Fill(entries_[next_++], data);
    return true;
  }

 private:
  static FILETIME ToFileTime(const struct timespec& t) {
    constexpr uint64_t kEpochDifference = 11644473600ULL;  // 1601-01-01 to 1970-01-01, in seconds
    // Counts 100-nanosecond ticks since 1601. The start of 1970 gives 11644473600 * 10000000 =
    // 0x019DB1DED53E8000, split into low 0xD53E8000 and high 0x019DB1DE.
    const uint64_t ticks = (static_cast<uint64_t>(t.tv_sec) + kEpochDifference) * 10000000ULL + t.tv_nsec / 100;
    return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  }

  static void Fill(const FoundEntry& e, WIN32_FIND_DATAW* data) {
    *data = WIN32_FIND_DATAW{};
    data->dwFileAttributes = S_ISDIR(e.st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : 0;
    if (IsReadOnlyMode(e.st.st_mode)) data->dwFileAttributes |= FILE_ATTRIBUTE_READONLY;
    // FILE_ATTRIBUTE_NORMAL is valid only on its own, so it is set just when neither flag above
    // applied.
    if (data->dwFileAttributes == 0) data->dwFileAttributes = FILE_ATTRIBUTE_NORMAL;
    data->ftCreationTime = ToFileTime(e.st.st_ctim);
    data->ftLastAccessTime = ToFileTime(e.st.st_atim);
    data->ftLastWriteTime = ToFileTime(e.st.st_mtim);
    const uint64_t size = S_ISDIR(e.st.st_mode) ? 0 : static_cast<uint64_t>(e.st.st_size);
    data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(size);
    // Longer names are cut to 259 units; the structure was zeroed first, so a terminator follows.
    const size_t n = std::min<size_t>(e.name.size(), MAX_PATH - 1);
    std::copy_n(e.name.begin(), n, data->cFileName);
  }

  std::vector<FoundEntry> entries_;
  size_t next_ = 0;
};

bool Matches(std::u16string_view pattern, std::u16string_view name) {
  if (pattern.empty()) return name.empty();
  if (pattern[0] == u'*') {
    // Tries the rest of the pattern after each possible length of the star, including none: for
    // "a*c" and "abc" the star first takes nothing, then "b", which lets "c" match.
    for (size_t skip = 0; skip <= name.size(); ++skip)
      if (Matches(pattern.substr(1), name.substr(skip))) return true;
    return false;
  }
  if (name.empty()) return false;
  return (pattern[0] == u'?' || FoldCase(pattern[0]) == FoldCase(name[0])) && Matches(pattern.substr(1), name.substr(1));
}

// A trailing ".*" also matches names without an extension, as "*.*" does.
bool MatchesWildcard(std::u16string_view pattern, std::u16string_view name) {
  if (Matches(pattern, name)) return true;
  // "*.*" fails on "README" in the first try for want of a dot; without the last two units it is
  // "*", which matches.
  return pattern.size() >= 2 && pattern.ends_with(u".*") && Matches(pattern.substr(0, pattern.size() - 2), name);
}

std::vector<FoundEntry> ListMatches(const fs::path& folder, std::u16string_view pattern, bool driveRoot) {
  std::vector<FoundEntry> found;
  auto consider = [&](std::u16string name, const fs::path& host) {
    FoundEntry e{std::move(name), {}};
    // The name is tested first, so only matching entries cost a stat; an entry whose stat fails is
    // left out.
    if (MatchesWildcard(pattern, e.name) && stat(host.c_str(), &e.st) == 0) found.push_back(std::move(e));
  };
  if (!driveRoot) {
    consider(u".", folder);
    consider(u"..", folder.parent_path());
  }
  std::error_code ec;
  const size_t dots = found.size();
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    consider(Utf8ToUtf16(it->path().filename().string()), it->path());
  // Sorting starts after the dot entries that matched (none, one or two), so they stay in front of
  // the names.
  std::sort(found.begin() + dots, found.end(),
            [](const FoundEntry& a, const FoundEntry& b) { return CompareNoCase(a.name, b.name) < 0; });
  return found;
}

}  // namespace

HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data) {
  std::u16string text(WideView(pattern));
  std::replace(text.begin(), text.end(), u'/', u'\\');
  const size_t slash = text.find_last_of(u'\\');
  // The slash stays with the folder, so "C:\*.txt" is split into "C:\" and "*.txt"; without a
  // slash the current directory is searched.
  const std::u16string folderText = slash == std::u16string::npos ? u"." : text.substr(0, slash + 1);
  const std::u16string namePattern = slash == std::u16string::npos ? text : text.substr(slash + 1);
  const auto folder = ParseWindowsPath(folderText);
  if (!folder) return INVALID_HANDLE_VALUE;
  const fs::path host = HostPathOf(*folder);
  std::error_code ec;
  if (!fs::is_directory(host, ec)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  auto find = std::make_shared<FindObject>(ListMatches(host, namePattern, folder->parts.empty()));
  // The first entry is delivered before a handle is allocated, so a search without matches leaves
  // no handle to close.
  if (!find->Next(data)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  return AllocateHandle(std::move(find));
}

BOOL FindNextFileW(HANDLE find, LPWIN32_FIND_DATAW data) {
  const auto object = LookupHandleAs<FindObject>(find);
  if (!object) return FALSE;
  if (object->Next(data)) return TRUE;
  SetLastError(ERROR_NO_MORE_FILES);
  return FALSE;
}

BOOL FindClose(HANDLE find) {
  // Makes sure that the handle belongs to a search, so that a handle of another kind is not closed
  // here.
  if (!LookupHandleAs<FindObject>(find)) return FALSE;
  return CloseHandle(find);
}

UINT GetTempFileNameW(LPCWSTR path, LPCWSTR prefix, UINT unique, LPWSTR tempFileName) {
  std::u16string folder(WideView(path));
  const auto host = MapWindowsPath(folder);
  std::error_code ec;
  if (!host || !fs::is_directory(*host, ec)) {
    SetLastError(ERROR_DIRECTORY);
    return 0;
  }
  if (!folder.empty() && folder.back() != u'\\' && folder.back() != u'/') folder += u'\\';
  folder += WideView(prefix).substr(0, 3);
  auto nameFor = [&](UINT number) {
    static const char16_t kHex[] = u"0123456789ABCDEF";
    std::u16string name = folder;
    // Takes four bits at a time from the top: 0x1A2B gives "1", "A", "2", "B".
    for (int shift = 12; shift >= 0; shift -= 4) name += kHex[(number >> shift) & 0xF];
    return name + u".TMP";
  };
  // Every name has the same length: one that does not fit is refused before
  // any file is made.
  if (nameFor(0).size() >= MAX_PATH) {
    SetLastError(ERROR_BUFFER_OVERFLOW);
    return 0;
  }
  auto deliver = [&](UINT number) -> UINT {
    const std::u16string name = nameFor(number);
    std::copy(name.begin(), name.end(), tempFileName);
    tempFileName[name.size()] = 0;
    return number;
  };
  // A number given by the caller is only turned into a name; no file is created or looked for.
  if (unique != 0) return deliver(unique & 0xFFFF);
  std::random_device seed;
  const UINT start = seed() % 0xFFFF;
  for (UINT i = 0; i < 0xFFFF; ++i) {
    // Runs once through 1 to 65535 from a random start and leaves out 0, the value that reports
    // failure.
    const UINT number = (start + i) % 0xFFFF + 1;
    // CREATE_NEW tests and creates in one step, so a name already in use is never taken over.
    const HANDLE file = CreateFileW(nameFor(number).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      CloseHandle(file);
      return deliver(number);
    }
    // Only a name in use is worth another number; any other error would recur, and is left as the
    // last error.
    if (GetLastError() != ERROR_FILE_EXISTS) return 0;
  }
  SetLastError(ERROR_FILE_EXISTS);
  return 0;
}
