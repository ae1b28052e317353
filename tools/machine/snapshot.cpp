#include "tools/machine/snapshot.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iomanip>
#include <sstream>

#include "platform/win/files.h"
#include "platform/win/registry/sim/registry_sim.h"
#include "platform/win/services/sim/services_sim.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/sim/machine.h"
#include "platform/win/sim/text_lines.h"
#include "platform/win/strings.h"

namespace {

namespace fs = std::filesystem;

// The state files under drive C: that are shown as their records, and the
// folders left out. The registry and the services are read as the machine
// has them, so that a fresh machine's defaults count as there.
struct StateFile {
  const char* path;  // under the root
  const char* kind;  // the record header, without brackets
  const char* label;
};
constexpr StateFile kStateFiles[] = {
    {"C/Windows/System32/config/processes.txt", "Process", "process"},
    {"C/Windows/System32/config/devices/devices.txt", "Device", "device"},
    {"C/Windows/System32/config/devices/hardware.txt", "Device", "hardware"},
    {"C/Windows/System32/spool/state/printers.txt", "Printer", "printer"},
    {"C/Windows/System32/spool/state/ports.txt", "Port", "port"},
    {"C/Windows/System32/spool/state/forms.txt", "Form", "form"},
};
constexpr const char* kLeftOutFolders[] = {"C/Windows/System32/config", "C/Windows/System32/spool/state",
                                           "C/Windows/Logs"};
// Fields that change from run to run without the machine changing.
constexpr const char* kVolatileFields[] = {"Id", "PendingSince", "DevInst"};

std::string Hash(const std::string& bytes) {
  uint64_t hash = 14695981039346656037ull;
  for (const unsigned char c : bytes) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  std::ostringstream text;
  text << std::hex << std::setw(16) << std::setfill('0') << hash;
  return text.str();
}

bool LeftOut(const fs::path& relative) {
  const std::string text = relative.generic_string();
  if (text.ends_with(".lock") || text.ends_with(".log")) return true;
  return std::any_of(std::begin(kLeftOutFolders), std::end(kLeftOutFolders),
                     [&](const char* folder) { return text == folder || text.starts_with(std::string(folder) + "/"); });
}

void AddFiles(const fs::path& root, std::vector<std::string>& lines) {
  const fs::path drive = root / "C";
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(drive, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    const fs::path relative = fs::relative(it->path(), root);
    if (LeftOut(relative)) {
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    const std::string windows = Utf16ToUtf8(HostPathToWindows(it->path()));
    if (it->is_directory()) {
      lines.push_back("folder " + windows);
      continue;
    }
    const DWORD attributes = GetFileAttributesW(HostPathToWindows(it->path()).c_str());
    const bool readOnly = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    lines.push_back("file " + windows + " " + Hash(ReadHostFile(it->path()).value_or("")) +
                    (readOnly ? " read-only" : ""));
  }
}

// Each key a line, each value (and the key's access list) a line under its
// key's name.
void AddRegistry(std::vector<std::string>& lines) {
  const std::string text = RegistryToText(LoadRegistry());
  std::string key;
  for (const std::string_view line : TextLines(text)) {
    if (line.empty()) continue;
    if (line.front() == '[') {
      key = std::string(line);
      lines.push_back("registry " + key);
    } else {
      lines.push_back("registry " + key + " " + std::string(line));
    }
  }
}

void AddRecords(const std::string& text, const char* kind, const char* label, std::vector<std::string>& lines) {
  for (const TextRecord& record : TextRecords(text, kind)) {
    std::string line = label;
    for (const auto& [key, value] : record) {
      const bool volatileField = std::any_of(std::begin(kVolatileFields), std::end(kVolatileFields),
                                             [&](const char* field) { return key == field; });
      if (!volatileField) line += " " + key + "=" + value;
    }
    lines.push_back(line);
  }
}

void AddWindows(const fs::path& root, std::vector<std::string>& lines) {
  const std::string text = ReadHostFile(root / "windows.txt").value_or("");
  for (const std::string_view title : TextLines(text)) lines.push_back("window " + std::string(title));
}

}  // namespace

std::vector<std::string> MachineSnapshot() {
  const fs::path root = MachineRoot();
  std::vector<std::string> lines;
  AddFiles(root, lines);
  AddRegistry(lines);
  AddRecords(ServicesToText(LoadServices()), "Service", "service", lines);
  for (const StateFile& file : kStateFiles) {
    AddRecords(ReadHostFile(root / file.path).value_or(""), file.kind, file.label, lines);
  }
  AddWindows(root, lines);
  std::sort(lines.begin(), lines.end());
  return lines;
}

std::vector<std::string> SnapshotDiff(const std::set<std::string>& before, const std::set<std::string>& after) {
  std::vector<std::string> lines;
  for (const std::string& line : before) {
    if (!after.contains(line)) lines.push_back("- " + line);
  }
  for (const std::string& line : after) {
    if (!before.contains(line)) lines.push_back("+ " + line);
  }
  return lines;
}
