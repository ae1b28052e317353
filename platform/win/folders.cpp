/*
 * Answers where the machine's well-known folders are, from fixed tables of Windows paths. A
 * request by folder id is looked up in the table, mapped to the host to test or create the folder,
 * and answered with the Windows path, not the host path. The Windows, system and temporary
 * directories are returned straight from constants without looking at the disk. Wide and narrow
 * callers share this logic and part only at the final copy. The same tables supply the lists of
 * standard folders and system programs, so a path changed here changes in both places.
 */
#include "platform/win/folders.h"

#include "platform/win/errors.h"
#include "platform/win/sim/folders.h"
#include "platform/win/sim/machine.h"
#include "platform/win/sim/process_view.h"
#include "platform/win/strings.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

namespace {

constexpr std::u16string_view kWindows = u"C:\\Windows";
constexpr std::u16string_view kSystem = u"C:\\Windows\\System32";
// The trailing backslash is part of what GetTempPathW and GetTempPathA return.
constexpr std::u16string_view kTemp = u"C:\\Windows\\Temp\\";
constexpr std::u16string_view kDriverStore = u"C:\\Windows\\System32\\spool\\drivers\\x64\\3";
// Where the machine keeps its logs and its state, there on every machine.
constexpr std::u16string_view kStateFolders[] = {u"C:\\Windows\\Logs", u"C:\\Windows\\System32\\config\\devices",
                                                 u"C:\\Windows\\System32\\spool\\state"};

struct KnownFolder {
  int csidl;
  std::u16string_view path;
};

constexpr KnownFolder kKnownFolders[] = {
    {CSIDL_DESKTOP, u"C:\\Users\\User\\Desktop"},
    {CSIDL_DESKTOPDIRECTORY, u"C:\\Users\\User\\Desktop"},
    {CSIDL_PROGRAMS, u"C:\\Users\\User\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs"},
    {CSIDL_STARTUP, u"C:\\Users\\User\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\Startup"},
    {CSIDL_APPDATA, u"C:\\Users\\User\\AppData\\Roaming"},
    {CSIDL_LOCAL_APPDATA, u"C:\\Users\\User\\AppData\\Local"},
    {CSIDL_COMMON_DESKTOPDIRECTORY, u"C:\\Users\\Public\\Desktop"},
    {CSIDL_COMMON_PROGRAMS, u"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs"},
    {CSIDL_COMMON_STARTUP, u"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Startup"},
    {CSIDL_COMMON_APPDATA, u"C:\\ProgramData"},
    {CSIDL_WINDOWS, kWindows},
    {CSIDL_SYSTEM, kSystem},
    {CSIDL_PROGRAM_FILES, u"C:\\Program Files"},
    {CSIDL_PROGRAM_FILESX86, u"C:\\Program Files (x86)"},
};

const KnownFolder* FindKnownFolder(int csidl) {
  // The create flag is masked out before comparing, so 0x8026 finds the entry for 0x0026.
  const auto it = std::find_if(std::begin(kKnownFolders), std::end(kKnownFolders),
                               [&](const KnownFolder& f) { return f.csidl == (csidl & ~CSIDL_FLAG_CREATE); });
  return it == std::end(kKnownFolders) ? nullptr : it;
}

// The folder's path when it exists (or was made to exist), else nothing.
// A 32-bit program on a 64-bit machine has its own Program Files folder.
HRESULT ResolveKnownFolder(int csidl, std::u16string& path) {
  if ((csidl & ~CSIDL_FLAG_CREATE) == CSIDL_PROGRAM_FILES && ProcessRunsUnderWow64()) {
    // The create flag is carried over, so 0x8026 becomes 0x802A and the folder is still made on
    // request.
    csidl = CSIDL_PROGRAM_FILESX86 | (csidl & CSIDL_FLAG_CREATE);
  }
  const KnownFolder* folder = FindKnownFolder(csidl);
  if (folder == nullptr) return E_INVALIDARG;
  const auto host = MapWindowsPath(folder->path);
  std::error_code ec;
  // An error from creation is not examined here; the directory test that follows decides the
  // result.
  if ((csidl & CSIDL_FLAG_CREATE) != 0) std::filesystem::create_directories(*host, ec);
  if (!std::filesystem::is_directory(*host, ec)) return E_FAIL;
  // Set only on success, so the caller's string stays as it was after any error.
  path = folder->path;
  return S_OK;
}

template <class Char>
HRESULT CopyFolderPath(int csidl, Char* out, HRESULT missing) {
  std::u16string path;
  HRESULT hr = ResolveKnownFolder(csidl, path);
  // Only a missing folder gets the caller's own code; E_INVALIDARG for an unknown id passes
  // unchanged.
  if (hr == E_FAIL) hr = missing;
  // Done after a failure too: path is then empty, and out receives just a terminator. The buffer
  // must hold MAX_PATH characters.
  if (out != nullptr) CopyPathOut(path, out, MAX_PATH);
  return hr;
}

}  // namespace

std::vector<std::u16string> StandardFolders() {
  std::vector<std::u16string> folders{std::u16string(kTemp), std::u16string(kDriverStore)};
  folders.insert(folders.end(), std::begin(kStateFolders), std::end(kStateFolders));
  // The desktop path stands in the table under two ids, so it appears twice in the result.
  for (const KnownFolder& f : kKnownFolders) folders.emplace_back(f.path);
  return folders;
}

std::vector<std::u16string> SystemProgramFiles() {
  std::vector<std::u16string> files;
  for (std::u16string_view name : {u"taskkill.exe", u"rundll32.exe", u"pnputil.exe"}) {
    files.push_back(std::u16string(kSystem) + u"\\" + std::u16string(name));
  }
  return files;
}

namespace {

template <class Char>
UINT CopyOut(std::basic_string_view<Char> text, Char* buffer, UINT size) {
  // Needs room for the terminator as well: "C:\Windows" has 10 characters, so a size of 10 writes
  // nothing and returns 11, while a size of 11 copies it and returns 10. A result below size
  // therefore means success.
  if (buffer == nullptr || size <= text.size()) return static_cast<UINT>(text.size() + 1);
  std::copy(text.begin(), text.end(), buffer);
  buffer[text.size()] = 0;
  return static_cast<UINT>(text.size());
}

}  // namespace

UINT CopyPathOut(std::u16string_view text, LPWSTR buffer, UINT size) { return CopyOut(text, buffer, size); }

UINT CopyPathOut(std::u16string_view text, LPSTR buffer, UINT size) {
  // Converted before measuring, so both the size check and the result count UTF-8 bytes.
  const std::string narrow = Utf16ToUtf8(text);
  return CopyOut(std::string_view(narrow), buffer, size);
}

HRESULT SHGetFolderPathW(HWND, int csidl, HANDLE, DWORD, LPWSTR path) { return CopyFolderPath(csidl, path, E_FAIL); }

HRESULT SHGetFolderPathA(HWND, int csidl, HANDLE, DWORD, LPSTR path) { return CopyFolderPath(csidl, path, S_FALSE); }

UINT GetWindowsDirectoryW(LPWSTR buffer, UINT size) { return CopyPathOut(kWindows, buffer, size); }

UINT GetWindowsDirectoryA(LPSTR buffer, UINT size) { return CopyPathOut(kWindows, buffer, size); }

UINT GetSystemDirectoryW(LPWSTR buffer, UINT size) { return CopyPathOut(kSystem, buffer, size); }

UINT GetSystemDirectoryA(LPSTR buffer, UINT size) { return CopyPathOut(kSystem, buffer, size); }

// The parameters come in the opposite order to the directory functions above. A size of 0 returns
// 17, for 16 characters and the terminator.
DWORD GetTempPathW(DWORD size, LPWSTR buffer) { return CopyPathOut(kTemp, buffer, size); }

DWORD GetTempPathA(DWORD size, LPSTR buffer) { return CopyPathOut(kTemp, buffer, size); }
