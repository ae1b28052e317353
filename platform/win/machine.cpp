/*
 * Translates Windows paths to host paths and back, and keeps a current directory of its own. A
 * text goes through ParseWindowsPath, which resolves it against the current directory into a drive
 * and components, and then through HostPathOf, which finds those components on the host whatever
 * their case. Drives are folders under the machine root, except Z, which is the host's whole file
 * system. MachineRoot prepares that root before handing it out, and HostPathToWindows goes the
 * other way.
 */
#include "platform/win/sim/machine.h"

#include "platform/win/errors.h"
#include "platform/win/files.h"
#include "platform/win/folders.h"
#include "platform/win/module.h"
#include "platform/win/sim/folders.h"
#include "platform/win/sim/store_refusal.h"
#include "platform/win/strings.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <mutex>

namespace fs = std::filesystem;

namespace {

std::mutex& RootMutex() {
  static std::mutex m;
  return m;
}

// Lock order: MachineRoot holds RootMutex while its standard paths are parsed, which takes this
// mutex. Code holding this one must therefore not call MachineRoot.
std::mutex& CurrentDirectoryMutex() {
  static std::mutex m;
  return m;
}

fs::path RootFromEnvironment() {
  // Read afresh on every call, so the root follows a change of the environment. An empty value of
  // this variable or the next counts as unset.
  if (const char* root = std::getenv("D47_MACHINE_ROOT"); root && *root) return fs::absolute(root);
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return fs::path(data) / "d4710lw" / "machine";
  const char* home = std::getenv("HOME");
  return fs::path(home ? home : "/tmp") / ".local" / "share" / "d4710lw" / "machine";
}

fs::path DriveFolder(const fs::path& root, char16_t drive) {
  return drive == u'Z' ? fs::path("/") : root / std::string(1, static_cast<char>(drive));
}

// Standard folders and files are made by their own spelling: a fresh root has
// no other names to match.
fs::path StandardHostPath(const fs::path& root, std::u16string_view path) {
  // The result is used unchecked, so path must be one that ParseWindowsPath accepts.
  const auto parsed = ParseWindowsPath(path);
  fs::path host = DriveFolder(root, parsed->drive);
  for (const auto& part : parsed->parts) host /= Utf16ToUtf8(part);
  return host;
}

// A program file already there, placeholder or not, is left as it is.
void CreateStandardFolders(const fs::path& root) {
  std::error_code ec;
  for (const std::u16string& folder : StandardFolders()) fs::create_directories(StandardHostPath(root, folder), ec);
  for (const std::u16string& file : SystemProgramFiles()) {
    const fs::path host = StandardHostPath(root, file);
    // Opening the stream is what creates the empty file. It would also truncate an existing one,
    // hence the test.
    if (!fs::exists(host, ec)) std::ofstream(host, std::ios::binary);
  }
}

// Starts as the host's working directory at the first call. Callers hold CurrentDirectoryMutex
// while they use the reference.
std::u16string& CurrentDirectory() {
  static std::u16string current = HostPathToWindows(fs::current_path());
  return current;
}

bool IsInvalidNameChar(char16_t c) { return c < 0x20 || std::u16string_view(u"<>:\"|?*").find(c) != std::u16string_view::npos; }

bool IsDriveLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

bool HasDrive(std::u16string_view p) { return p.size() >= 2 && IsDriveLetter(p[0]) && p[1] == u':'; }

// Appends the components of a relative text to an absolute path, as the
// platform does: empty components are skipped, trailing dots and spaces
// dropped, ".." may not climb above the drive.
bool AppendComponents(WindowsPath& path, std::u16string_view text) {
  size_t start = 0;
  // The last component leaves start at size + 1, which ends the loop. An empty text yields one
  // empty component, which is skipped, and succeeds.
  while (start <= text.size()) {
    size_t end = text.find(u'\\', start);
    if (end == std::u16string_view::npos) end = text.size();
    std::u16string part(text.substr(start, end - start));
    start = end + 1;
    if (part.empty() || part == u".") continue;
    // Handled before trailing dots are dropped, which would leave nothing of this name.
    if (part == u"..") {
      if (path.parts.empty()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
      }
      path.parts.pop_back();
      continue;
    }
    if (std::any_of(part.begin(), part.end(), IsInvalidNameChar)) {
      SetLastError(ERROR_INVALID_NAME);
      return false;
    }
    while (!part.empty() && (part.back() == u'.' || part.back() == u' ')) part.pop_back();
    // Reached by a name made only of dots and spaces, such as three dots.
    if (part.empty()) {
      SetLastError(ERROR_INVALID_NAME);
      return false;
    }
    path.parts.push_back(std::move(part));
  }
  return true;
}

WindowsPath CurrentDirectoryPath() {
  std::u16string current;
  {
    std::lock_guard lock(CurrentDirectoryMutex());
    current = CurrentDirectory();
  }
  WindowsPath path;
  path.drive = FoldCase(current[0]);
  // The text comes from WindowsPath::ToString, so it begins with a drive letter and a colon, which
  // are cut off here.
  AppendComponents(path, std::u16string_view(current).substr(2));
  return path;
}

// The entry of folder whose name matches name whatever the case: the exact
// spelling first, the first case-insensitive match otherwise.
std::optional<fs::path> FindEntry(const fs::path& folder, const std::u16string& name) {
  std::error_code ec;
  const fs::path exact = folder / Utf16ToUtf8(name);
  // The link itself is looked at, not its target, so a link to nothing still counts as an entry.
  if (fs::symlink_status(exact, ec).type() != fs::file_type::not_found && !ec) return exact;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (EqualsNoCase(Utf8ToUtf16(it->path().filename().string()), name)) return it->path();
  }
  return std::nullopt;
}

}  // namespace

fs::path MachineRoot() {
  static fs::path prepared;
  const fs::path root = RootFromEnvironment();
  bool opened = false;
  {
    std::lock_guard lock(RootMutex());
    std::error_code ec;
    // True on the first call, after a change of root, and when the Windows folder has since been
    // removed.
    if (root != prepared || !fs::is_directory(root / "C" / "Windows", ec)) {
      CreateStandardFolders(root);
      // Restoring folders under the same root does not read the stores again. They are read after
      // the lock is released, since a nested call of MachineRoot would block on it.
      opened = root != prepared;
      prepared = root;
    }
  }
  // The stores map their files through the root, which is prepared by now.
  if (opened) ReadEveryStore();
  return root;
}

std::u16string WindowsPath::ToString() const {
  std::u16string s{drive, u':'};
  for (const auto& part : parts) s += u"\\" + part;
  if (parts.empty()) s += u'\\';
  return s;
}

std::optional<WindowsPath> ParseWindowsPath(std::u16string_view input) {
  std::u16string text(input);
  std::replace(text.begin(), text.end(), u'/', u'\\');
  std::u16string_view p = text;
  // The prefix is dropped only before a drive. In other uses it stays and is refused below, as
  // network paths are.
  if (p.substr(0, 4) == u"\\\\?\\" && HasDrive(p.substr(4))) p.remove_prefix(4);
  if (p.empty() || p.substr(0, 2) == u"\\\\") {
    SetLastError(p.empty() ? ERROR_PATH_NOT_FOUND : ERROR_BAD_PATHNAME);
    return std::nullopt;
  }
  // With C:\Work current, x and C:x both give C:\Work\x, while \x gives C:\x and D:x gives D:\x,
  // as no directory is remembered for other drives.
  WindowsPath path = CurrentDirectoryPath();
  if (HasDrive(p)) {
    const char16_t drive = FoldCase(p[0]);
    if (drive != path.drive || (p.size() > 2 && p[2] == u'\\')) path = WindowsPath{drive, {}};
    p.remove_prefix(2);
  } else if (p[0] == u'\\') {
    path.parts.clear();
  }
  if (!AppendComponents(path, p)) return std::nullopt;
  return path;
}

fs::path HostPathOf(const WindowsPath& path) {
  // Z needs no machine root, so a path on it does not cause one to be prepared.
  fs::path host = DriveFolder(path.drive == u'Z' ? fs::path() : MachineRoot(), path.drive);
  bool searching = true;
  for (const auto& part : path.parts) {
    // Once a component is not found, nothing below it can exist, and the rest is appended as
    // spelled. The result may thus name a file still to be created.
    std::optional<fs::path> found = searching ? FindEntry(host, part) : std::nullopt;
    searching = found.has_value();
    host = found ? *found : host / Utf16ToUtf8(part);
  }
  return host;
}

std::optional<fs::path> MapWindowsPath(std::u16string_view path) {
  const auto parsed = ParseWindowsPath(path);
  if (!parsed) return std::nullopt;
  return HostPathOf(*parsed);
}

std::optional<fs::path> MapWindowsPath(std::string_view path) { return MapWindowsPath(Utf8ToUtf16(path)); }

std::optional<fs::path> MapOrCreateWindowsFolder(std::u16string_view path) {
  std::optional<fs::path> folder = MapWindowsPath(path);
  if (!folder) return std::nullopt;
  std::error_code error;
  // A folder already there is not an error.
  fs::create_directories(*folder, error);
  if (error) return std::nullopt;
  return folder;
}

std::u16string HostPathToWindows(const fs::path& hostPath) {
  const fs::path host = fs::absolute(hostPath).lexically_normal();
  // Uses RootFromEnvironment, not MachineRoot: this runs under CurrentDirectoryMutex, and possibly
  // under RootMutex too, which would then be locked twice.
  const fs::path relative = host.lexically_relative(RootFromEnvironment().lexically_normal());
  WindowsPath path{u'Z', {}};
  auto it = relative.begin();
  const std::string first = it != relative.end() ? it->string() : std::string();
  const fs::path* source = &host;
  if (first.size() == 1 && first[0] >= 'A' && first[0] <= 'Y') {
    path.drive = static_cast<char16_t>(first[0]);
    source = &relative;
    ++it;
  } else {
    it = host.begin();
    ++it;  // the host's own root
  }
  for (; it != source->end(); ++it) {
    if (!it->empty()) path.parts.push_back(Utf8ToUtf16(it->string()));
  }
  return path.ToString();
}

DWORD GetCurrentDirectoryW(DWORD size, LPWSTR buffer) {
  std::u16string current;
  {
    std::lock_guard lock(CurrentDirectoryMutex());
    current = CurrentDirectory();
  }
  // For C:\Work, seven units long, a size of 7 returns 8, the room needed with the terminator; a
  // size of 8 copies the text and returns 7.
  if (buffer == nullptr || size <= current.size()) return static_cast<DWORD>(current.size() + 1);
  std::copy(current.begin(), current.end(), buffer);
  buffer[current.size()] = 0;
  return static_cast<DWORD>(current.size());
}

BOOL SetCurrentDirectoryW(LPCWSTR path) {
  const auto parsed = ParseWindowsPath(WideView(path));
  if (!parsed) return FALSE;
  // Done before the lock is taken, because parsing and mapping lock the mutexes themselves.
  const fs::path host = HostPathOf(*parsed);
  std::error_code ec;
  if (!fs::is_directory(host, ec)) return FailWith(fs::exists(host, ec) ? ERROR_DIRECTORY : ERROR_FILE_NOT_FOUND);
  std::lock_guard lock(CurrentDirectoryMutex());
  // Going through the host path stores the spelling found on the disk, not the caller's.
  CurrentDirectory() = HostPathToWindows(host);
  return TRUE;
}

std::u16string ProgramFolderFile(std::u16string_view name) {
  WCHAR self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  const std::u16string path = self;
  // The backslash is kept. Without one, npos + 1 wraps to 0 and name is returned alone.
  return path.substr(0, path.find_last_of(u'\\') + 1) + std::u16string(name);
}
