/*
 * Cuts the running program's path down to its folder.
 */
#include "setup/program_folder.h"

#include "platform/win/errors.h"
#include "platform/win/module.h"

std::optional<std::u16string> ProgramFolder() {
  WCHAR path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  // A path that was cut reports the full 260, so 259 units is the longest one accepted.
  if (length == 0 || length >= MAX_PATH) return std::nullopt;
  std::u16string folder(path, length);
  const size_t slash = folder.rfind(u'\\');
  if (slash == std::u16string::npos) return std::nullopt;
  folder.resize(slash);
  return folder;
}
