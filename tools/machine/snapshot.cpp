#include "tools/machine/snapshot.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iomanip>
#include <map>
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

// By path only: a person's own "diary.log" or "budget.lock" is theirs.
bool LeftOut(const fs::path& relative) {
  const std::string text = relative.generic_string();
  return std::any_of(std::begin(kLeftOutFolders), std::end(kLeftOutFolders),
                     [&](const char* folder) { return text == folder || text.starts_with(std::string(folder) + "/"); });
}

// An entry that is neither a file nor a folder, by its kind: opening a
// FIFO would wait for a writer, and a link is the machine's own entry, not
// what it points at.
std::string OtherEntryLine(const fs::path& path, fs::file_type type, const std::string& windows) {
  switch (type) {
    case fs::file_type::symlink: {
      std::error_code error;
      return "link " + windows + " -> " + fs::read_symlink(path, error).string();
    }
    case fs::file_type::fifo:
      return "fifo " + windows;
    case fs::file_type::socket:
      return "socket " + windows;
    case fs::file_type::block:
      return "block-device " + windows;
    case fs::file_type::character:
      return "character-device " + windows;
    default:
      return "unknown " + windows;
  }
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
    std::error_code statusError;
    const fs::file_status status = it->symlink_status(statusError);
    if (fs::is_directory(status)) {
      lines.push_back("folder " + windows);
      continue;
    }
    if (!fs::is_regular_file(status)) {
      lines.push_back(OtherEntryLine(it->path(), status.type(), windows));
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
  const std::string text = ReadStoreFile(root / "windows.txt").value_or("");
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
    AddRecords(ReadStoreFile(root / file.path).value_or(""), file.kind, file.label, lines);
  }
  AddWindows(root, lines);
  std::sort(lines.begin(), lines.end());
  return lines;
}

namespace {

std::map<std::string, size_t> Counts(const std::vector<std::string>& lines) {
  std::map<std::string, size_t> counts;
  for (const std::string& line : lines) ++counts[line];
  return counts;
}

// A line held more than once on either side says how often on each.
std::string DiffLine(const char* sign, const std::string& line, size_t before, size_t after) {
  if (before <= 1 && after <= 1) return sign + line;
  return sign + line + " (" + std::to_string(before) + " before, " + std::to_string(after) + " after)";
}

}  // namespace

std::vector<std::string> SnapshotDiff(const std::vector<std::string>& before, const std::vector<std::string>& after) {
  const std::map<std::string, size_t> was = Counts(before);
  const std::map<std::string, size_t> is = Counts(after);
  auto count = [](const std::map<std::string, size_t>& counts, const std::string& line) {
    const auto found = counts.find(line);
    return found == counts.end() ? size_t{0} : found->second;
  };
  std::vector<std::string> lines;
  for (const auto& [line, n] : was) {
    if (count(is, line) < n) lines.push_back(DiffLine("- ", line, n, count(is, line)));
  }
  for (const auto& [line, n] : is) {
    if (count(was, line) < n) lines.push_back(DiffLine("+ ", line, count(was, line), n));
  }
  return lines;
}
