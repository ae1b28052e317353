/*
 * Reads and edits INI files on the host's file system. Reads pass through Query, which parses the
 * file afresh and picks a value, a name list or the default, and then through Deliver, which cuts
 * the answer to the caller's buffer. Writes pass through Write, which holds a folder lock while it
 * reads, edits and replaces the file. The narrow calls convert to UTF-16 and join the same paths,
 * and the calls without a file name use win.ini.
 */
#include "platform/win/profile.h"

#include "platform/win/errors.h"
#include "platform/win/files.h"
#include "platform/win/folders.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/sim/machine.h"
#include "platform/win/sim/profile_text.h"
#include "platform/win/strings.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <optional>

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> ProfilePath(std::u16string_view fileName) {
  if (fileName.find_first_of(u"\\/") != std::u16string_view::npos) return MapWindowsPath(fileName);
  WCHAR windows[MAX_PATH];
  GetWindowsDirectoryW(windows, MAX_PATH);
  return MapWindowsPath(std::u16string(windows) + u"\\" + std::u16string(fileName));
}

// What a read returns before it is cut to the caller's buffer.
struct Answer {
  std::u16string text;  // a list holds each name with its terminator
  bool list = false;
};

Answer List(const std::vector<std::u16string>& names) {
  Answer a{{}, true};
  for (const auto& n : names) a.text += n + u'\0';
  return a;
}

// A null section or key selects a list, so callers must keep null apart from an empty string. A
// file that could not be read acts like one without entries, except for the error reported.
Answer Query(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPCWSTR fileName) {
  const auto path = ProfilePath(WideView(fileName));
  HostFileRead file = path ? ReadHostFileOutcome(*path) : HostFileRead{};
  const std::optional<ProfileText> profile =
      file.outcome == HostFileOutcome::Read ? std::optional(ProfileText::Parse(std::move(file.bytes))) : std::nullopt;
  if (section == nullptr) return List(profile ? profile->SectionNames() : std::vector<std::u16string>());
  if (key == nullptr) {
    // A missing section answers with the default, as a missing key does.
    if (const auto keys = profile ? profile->KeyNames(WideView(section)) : std::nullopt) return List(*keys);
  } else if (const auto value = profile ? profile->Value(WideView(section), WideView(key)) : std::nullopt) {
    SetLastError(ERROR_SUCCESS);
    return Answer{*value, false};
  }
  std::u16string fallback(WideView(defaultValue));
  // For a default of nothing but spaces the search gives npos, and npos + 1 wraps to 0, so the
  // whole text is erased.
  fallback.erase(fallback.find_last_not_of(u' ') + 1);
  // An unreadable file reports its own error, so the caller can tell it from a missing key.
  SetLastError(file.outcome == HostFileOutcome::Unreadable ? file.error : ERROR_FILE_NOT_FOUND);
  return Answer{fallback, false};
}

// Sizes and results count units of Char: UTF-16 units for the wide calls, UTF-8 bytes for the
// narrow one, whose text is converted before it is cut.
template <class Char>
DWORD Deliver(const std::basic_string<Char>& text, bool list, Char* buffer, DWORD size) {
  if (buffer == nullptr || size == 0) return 0;
  if (list) {
    // The text already holds each name's terminator, so one more unit ends the list. Names "a" and
    // "b" make 4 units and need a size of 5.
    if (text.size() + 1 <= size) {
      std::copy(text.begin(), text.end(), buffer);
      buffer[text.size()] = 0;
      // An empty list has no name terminator of its own, so a second zero is written when there is
      // room.
      if (text.empty() && size > 1) buffer[1] = 0;
      return static_cast<DWORD>(text.size());
    }
    if (size < 2) return buffer[0] = 0, 0;
    // With names "a" and "b" and a size of 4, two units are copied, two zeros follow and 2 is
    // returned.
    std::copy_n(text.begin(), size - 2, buffer);
    buffer[size - 2] = 0;
    buffer[size - 1] = 0;
    return size - 2;
  }
  // One unit is kept for the terminator: "hello" with a size of 4 gives "hel" and returns 3.
  const size_t n = std::min<size_t>(text.size(), size - 1);
  std::copy_n(text.begin(), n, buffer);
  buffer[n] = 0;
  return static_cast<DWORD>(n);
}

// Stops at the first character that is no digit of the base: "12abc" gives 12, "0x1F" gives 31 and
// "abc" gives 0. Values too large wrap modulo 2^32.
UINT ParseProfileInt(std::u16string_view text) {
  size_t i = 0;
  const bool negative = !text.empty() && text[0] == u'-';
  if (!text.empty() && (text[0] == u'-' || text[0] == u'+')) ++i;
  unsigned base = 10;
  if (text.substr(i, 2) == u"0x" || text.substr(i, 2) == u"0X") base = 16, i += 2;
  uint32_t value = 0;
  for (; i < text.size(); ++i) {
    const char16_t c = FoldCase(text[i]);
    const int digit = (c >= u'0' && c <= u'9') ? c - u'0' : (base == 16 && c >= u'A' && c <= u'F') ? c - u'A' + 10 : -1;
    if (digit < 0) break;
    value = value * base + static_cast<uint32_t>(digit);
  }
  // Unsigned negation is well defined: "-5" gives 4294967291, which is -5 again when converted to
  // INT.
  return negative ? 0u - value : value;
}

// Holds an exclusive lock for one read-modify-write of the file at path.
// The lock is on the file's folder, not the file: the first writers of a
// file that does not exist yet have no file to lock, and a file replaced by
// a rename would leave a waiter holding the lock of the old one.
class ProfileLock {
 public:
  explicit ProfileLock(const fs::path& path) {
    // Each lock opens its own descriptor, so flock also holds off other threads of this process.
    // O_CLOEXEC keeps a program started by exec from inheriting the descriptor and with it the
    // lock.
    fd_ = open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ >= 0) flock(fd_, LOCK_EX);  // no folder: the write fails anyway
  }
  ~ProfileLock() {
    // Closing the descriptor releases the lock.
    if (fd_ >= 0) close(fd_);
  }
  ProfileLock(const ProfileLock&) = delete;
  ProfileLock& operator=(const ProfileLock&) = delete;

 private:
  int fd_ = -1;
};

BOOL Write(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR fileName) {
  if (section == nullptr) {
    // All three null only asks to flush a cache this implementation has not.
    if (key == nullptr && value == nullptr) return TRUE;
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const auto path = ProfilePath(WideView(fileName));
  if (!path) return FALSE;
  // Must be taken before the read and held until the function returns; otherwise two writers could
  // start from the same old text and one change would be lost.
  ProfileLock lock(*path);
  // A file that is there but cannot be read is never replaced by one that
  // holds only this change.
  HostFileRead file = ReadHostFileOutcome(*path);
  if (file.outcome == HostFileOutcome::Unreadable) return FailWith(file.error);
  std::optional<ProfileText> profile = ProfileText::Parse(std::move(file.bytes));
  bool changed;
  if (key == nullptr) {
    changed = profile->DeleteSection(WideView(section));
  } else if (value == nullptr) {
    changed = profile->DeleteKey(WideView(section), WideView(key));
  } else {
    changed = profile->Set(WideView(section), WideView(key), WideView(value));
  }
  // An edit that changed nothing succeeds without touching the file.
  return !changed || WriteFileAtomically(*path, profile->Serialize());
}

std::u16string Wide(LPCSTR s) { return Utf8ToUtf16(NarrowView(s)); }

// Null stays null through the narrow-to-wide conversion.
LPCWSTR OrNull(LPCSTR s, const std::u16string& wide) { return s ? wide.c_str() : nullptr; }

constexpr WCHAR kWinIni[] = u"win.ini";

}  // namespace

DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR returned, DWORD size,
                               LPCWSTR fileName) {
  const Answer a = Query(section, key, defaultValue, fileName);
  return Deliver(a.text, a.list, returned, size);
}

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR returned, DWORD size,
                               LPCSTR fileName) {
  // These strings own the text behind the pointers passed on, so they must outlive the Query call.
  const std::u16string s = Wide(section), k = Wide(key), d = Wide(defaultValue), f = Wide(fileName);
  const Answer a = Query(OrNull(section, s), OrNull(key, k), OrNull(defaultValue, d), f.c_str());
  return Deliver(Utf16ToUtf8(a.text), a.list, returned, size);
}

UINT GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, INT defaultValue, LPCWSTR fileName) {
  // A null here would make Query return a list of names instead of a value.
  if (section == nullptr || key == nullptr) return static_cast<UINT>(defaultValue);
  // With an empty default, a missing key and an empty value both arrive as empty text, and both
  // give defaultValue.
  const Answer a = Query(section, key, u"", fileName);
  return a.text.empty() ? static_cast<UINT>(defaultValue) : ParseProfileInt(a.text);
}

UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName) {
  const std::u16string s = Wide(section), k = Wide(key), f = Wide(fileName);
  return GetPrivateProfileIntW(OrNull(section, s), OrNull(key, k), defaultValue, f.c_str());
}

BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR fileName) {
  return Write(section, key, value, fileName);
}

BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
  // OrNull matters most here: a null value deletes the key, while an empty one is stored.
  const std::u16string s = Wide(section), k = Wide(key), v = Wide(value), f = Wide(fileName);
  return Write(OrNull(section, s), OrNull(key, k), OrNull(value, v), f.c_str());
}

DWORD GetPrivateProfileSectionNamesW(LPWSTR returned, DWORD size, LPCWSTR fileName) {
  // The null section is what asks for the list of section names.
  return GetPrivateProfileStringW(nullptr, nullptr, nullptr, returned, size, fileName);
}

DWORD GetProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR returned, DWORD size) {
  return GetPrivateProfileStringW(section, key, defaultValue, returned, size, kWinIni);
}

UINT GetProfileIntW(LPCWSTR section, LPCWSTR key, INT defaultValue) {
  return GetPrivateProfileIntW(section, key, defaultValue, kWinIni);
}

BOOL WriteProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value) {
  return WritePrivateProfileStringW(section, key, value, kWinIni);
}
