#include "tools/machine/snapshot.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "platform/win/registry/sim/registry_sim.h"
#include "platform/win/services/sim/services_sim.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/sim/machine.h"
#include "platform/win/sim/record_file.h"
#include "platform/win/sim/text_lines.h"
#include "tools/machine/snapshot_files.h"

namespace {

namespace fs = std::filesystem;

// Fields that change from run to run without the machine changing.
constexpr const char* kVolatileFields[] = {"Id", "PendingSince", "DevInst"};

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

// A state file's records, and the lines they do not account for (a person's
// notes, sections the machine does not read) as "note <file> <line>".
void AddStateFile(const fs::path& root, const RecordStateFile& file, std::vector<std::string>& lines) {
  const fs::path path = root / file.path;
  std::error_code error;
  const bool regular = fs::is_regular_file(path, error);
  const std::optional<std::string> text = regular ? ReadHostFile(path) : std::string();
  if (!text) {
    lines.push_back("unreadable file " + SnapshotPath(file.path));
    return;
  }
  using Reader = RecordStateFile::Reader;
  if (file.reader == Reader::Registry) AddRegistry(lines);
  else AddRecords(file.reader == Reader::Services ? ServicesToText(LoadServices()) : *text, file.kind, file.label, lines);
  const std::vector<std::string> notes =
      file.reader == Reader::Registry ? RegistryUnreadLines(*text) : RecordFile(*text).LinesOutside(file.kind);
  for (const std::string& note : notes) lines.push_back("note " + SnapshotPath(file.path) + " " + SnapshotText(note));
}

void AddWindows(const fs::path& root, std::vector<std::string>& lines) {
  const std::string text = ReadStoreFile(root / "windows.txt").value_or("");
  for (const std::string_view title : TextLines(text)) lines.push_back("window " + std::string(title));
}

}  // namespace

std::vector<std::string> MachineSnapshot() {
  const fs::path root = MachineRoot();
  std::vector<std::string> lines;
  AddDriveEntries(root, lines);
  for (const RecordStateFile& file : kRecordStateFiles) AddStateFile(root, file, lines);
  AddWindows(root, lines);
  std::sort(lines.begin(), lines.end());
  return lines;
}

namespace {

constexpr std::string_view kUnreadableFolder = "unreadable folder ";

// The folders that either snapshot could not list: what lies below them is
// known to one side only, so it is not compared, and a folder that could
// not be read never shows as everything in it removed.
std::vector<std::string_view> UnlistedFolders(const std::vector<std::string>& before,
                                              const std::vector<std::string>& after) {
  std::vector<std::string_view> folders;
  for (const std::vector<std::string>* lines : {&before, &after}) {
    for (const std::string& line : *lines) {
      if (line.starts_with(kUnreadableFolder)) folders.push_back(std::string_view(line).substr(kUnreadableFolder.size()));
    }
  }
  return folders;
}

std::map<std::string, size_t> Counts(const std::vector<std::string>& lines, const std::vector<std::string_view>& unlisted) {
  std::map<std::string, size_t> counts;
  for (const std::string& line : lines) {
    const bool below = std::any_of(unlisted.begin(), unlisted.end(),
                                   [&](std::string_view folder) { return IsEntryBelow(line, folder); });
    if (!below) ++counts[line];
  }
  return counts;
}

// A line held more than once on either side says how often on each.
std::string DiffLine(const char* sign, const std::string& line, size_t before, size_t after) {
  if (before <= 1 && after <= 1) return sign + line;
  return sign + line + " (" + std::to_string(before) + " before, " + std::to_string(after) + " after)";
}

}  // namespace

std::vector<std::string> SnapshotDiff(const std::vector<std::string>& before, const std::vector<std::string>& after) {
  const std::vector<std::string_view> unlisted = UnlistedFolders(before, after);
  const std::map<std::string, size_t> was = Counts(before, unlisted);
  const std::map<std::string, size_t> is = Counts(after, unlisted);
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

bool SnapshotComplete(const std::vector<std::string>& lines) {
  return std::none_of(lines.begin(), lines.end(), [](const std::string& line) { return line.starts_with("unreadable "); });
}
