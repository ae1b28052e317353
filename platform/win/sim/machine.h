// The simulated machine: one host folder (the machine root) that holds the
// machine's drives and state, and the mapping of Windows paths onto it.
//
// The root comes from D47_MACHINE_ROOT, else $XDG_DATA_HOME/d4710lw/machine,
// else ~/.local/share/d4710lw/machine; it is created with the standard
// folders on first use. Drives A: to Y: are folders named by their letter
// under the root; Z: is the host's own file system. Either separator is
// accepted; names are found whatever their case and keep the case they were
// created with. A path whose ".." would leave its drive is refused.
#pragma once

#include "platform/win/types.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

std::filesystem::path MachineRoot();

// A Windows path brought to its absolute form: a drive letter (upper case)
// and its components, with "." and ".." resolved.
struct WindowsPath {
  char16_t drive = u'C';
  std::vector<std::u16string> parts;

  std::u16string ToString() const;  // "C:\A\b", "C:\" for a drive root
};

// Resolves against the current directory; on failure sets the last error
// (ERROR_INVALID_NAME, ERROR_ACCESS_DENIED, ERROR_PATH_NOT_FOUND) and returns
// nothing. Wildcards are not names here.
std::optional<WindowsPath> ParseWindowsPath(std::u16string_view path);

// The host path of a Windows path, matching existing names whatever their
// case; the last error is set when the path is refused.
std::optional<std::filesystem::path> MapWindowsPath(std::u16string_view path);
std::optional<std::filesystem::path> MapWindowsPath(std::string_view path);
// The host folder of a Windows folder, made with its parents when missing;
// nothing when the path is refused or the folder cannot be made.
std::optional<std::filesystem::path> MapOrCreateWindowsFolder(std::u16string_view path);
std::filesystem::path HostPathOf(const WindowsPath& path);

// The Windows path of a host path: inside a drive folder of the root it is
// on that drive, anywhere else on Z:.
std::u16string HostPathToWindows(const std::filesystem::path& hostPath);

// A file beside the running program, as a Windows path: where the tools
// find the plug-ins they load.
std::u16string ProgramFolderFile(std::u16string_view name);
