// The simulation's side of the shell: links read back whole, and the
// classes other facets make creatable in process.
#pragma once

#include "platform/win/com.h"

#include <functional>
#include <optional>
#include <string>

struct ShellLinkRecord {
  std::u16string target;
  std::u16string arguments;
  std::u16string workingDirectory;
  std::u16string description;
  std::u16string iconLocation;
  int iconIndex = 0;
  int showCmd = 1;
};

std::optional<ShellLinkRecord> ReadShellLink(std::u16string_view windowsPath);

// Makes clsid creatable by CoCreateInstance: create answers a new object's
// IUnknown (one reference) or null.
void RegisterComClass(const CLSID& clsid, std::function<IUnknown*()> create);
