/*
 * Turns an installed program's entry name into a host file and runs that file as a child process.
 * UninstallProgram looks the name up through UninstallString, strips quotes and maps the Windows
 * path; its result is what RunUninstallProgram takes. The two share no state.
 */
#include "tools/machine/uninstall_entry.h"

#include <sys/wait.h>
#include <unistd.h>

#include "platform/win/registry/registry.h"
#include "platform/win/sim/machine.h"

namespace {

// The 32-bit programs' list first: the installer is one.
constexpr const char16_t* kUninstallKeys[] = {
    u"SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\",
    u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"};

std::optional<std::u16string> UninstallString(const std::u16string& keyPath) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, KEY_READ, &key) != 0) {
    return std::nullopt;
  }
  WCHAR value[MAX_PATH] = {};
  // Holds back one WCHAR, so a value stored without a terminator still ends at the zero-filled
  // last element; a longer value fails the query.
  DWORD size = sizeof value - sizeof(WCHAR);
  DWORD type = 0;
  const LSTATUS status = RegQueryValueExW(key, u"UninstallString", nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  if (status != 0 || type != REG_SZ) return std::nullopt;
  return std::u16string(value);
}

}  // namespace

std::optional<std::filesystem::path> UninstallProgram(const std::u16string& entryName) {
  // A backslash would let the name reach a key deeper than the list's own entries.
  if (entryName.empty() || entryName.find(u'\\') != std::u16string::npos) return std::nullopt;
  std::optional<std::u16string> command;
  for (const char16_t* list : kUninstallKeys) {
    // The first string found wins, even if it later maps to no file.
    if (!command) command = UninstallString(list + entryName);
  }
  if (!command) return std::nullopt;
  std::u16string path = *command;
  if (path.size() >= 2 && path.front() == u'"' && path.back() == u'"') path = path.substr(1, path.size() - 2);
  const std::optional<std::filesystem::path> host = MapWindowsPath(path);
  std::error_code error;
  if (!host || !std::filesystem::is_regular_file(*host, error)) return std::nullopt;
  return host;
}

int RunUninstallProgram(const std::filesystem::path& program) {
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    const std::string file = program.string();
    execl(file.c_str(), file.c_str(), static_cast<char*>(nullptr));
    // Leaves without flushing stream buffers copied from the parent, which would print twice.
    _exit(127);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return -1;
  // A program ended by a signal has no exit code, so it gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
