#include "tools/machine/snapshot_files.h"

#include <algorithm>
#include <cstdint>
#include <iomanip>
#include <sstream>

#include "platform/win/sim/file_system.h"
#include "platform/win/sim/host_files.h"

namespace {

namespace fs = std::filesystem;

// The machine's own files: the locks its stores are changed under and the
// logs of what it did. A person's own "diary.log" or "budget.lock" is theirs.
constexpr const char* kMachineFiles[] = {
    "C/Windows/Logs/commands.log",
    "C/Windows/Logs/commands.lock",
    "C/Windows/Logs/restart.log",
    "C/Windows/System32/config/registry.lock",
    "C/Windows/System32/config/services.lock",
    "C/Windows/System32/config/processes.lock",
    "C/Windows/System32/config/devices/devices.lock",
    "C/Windows/System32/spool/state/spooler.lock",
};

// The kinds of the lines of entries, each followed by the entry's path.
constexpr const char* kEntryKinds[] = {"folder ", "file ", "link ", "fifo ", "socket ", "block-device ",
                                       "character-device ", "unknown ", "unreadable folder ", "unreadable file "};

}  // namespace

std::string SnapshotText(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F || c == '%') {
      text += '%';
      text += kDigits[b >> 4];
      text += kDigits[b & 0xF];
    } else {
      text += c;
    }
  }
  return text;
}

namespace {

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

bool LeftOut(std::string_view relative, const fs::file_status& status) {
  if (std::find(std::begin(kMachineFiles), std::end(kMachineFiles), relative) != std::end(kMachineFiles)) return true;
  // A state file shown by its records; anything else in its place (a
  // folder, a link) is listed as what it is.
  return fs::is_regular_file(status) &&
         std::any_of(std::begin(kRecordStateFiles), std::end(kRecordStateFiles),
                     [&](const RecordStateFile& file) { return relative == file.path; });
}

// An entry that is neither a file nor a folder, by its kind: opening a
// FIFO would wait for a writer, and a link is the machine's own entry, not
// what it points at.
std::string OtherEntryLine(const fs::path& path, fs::file_type type, const std::string& windows) {
  switch (type) {
    case fs::file_type::symlink: {
      std::error_code error;
      return "link " + windows + " -> " + SnapshotText(fs::read_symlink(path, error).string());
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

// Nothing for a file that went while the folder was listed.
std::optional<std::string> FileLine(const fs::path& path, const fs::file_status& status, const std::string& windows) {
  const HostFileRead read = ReadHostFileOutcome(path);
  if (read.outcome == HostFileOutcome::Missing) return std::nullopt;
  if (read.outcome == HostFileOutcome::Unreadable) return "unreadable file " + windows;
  const bool readOnly = IsReadOnlyMode(static_cast<mode_t>(status.permissions()));
  return "file " + windows + " " + Hash(read.bytes) + (readOnly ? " read-only" : "");
}

// Lists what the folder holds, and below it; false when it cannot be
// listed at all. A folder that cannot be listed is said to be so, and the
// listing goes on with the rest.
bool AddFolder(const fs::path& folder, const std::string& relative, std::vector<std::string>& lines) {
  std::error_code error;
  fs::directory_iterator it(folder, error);
  if (error) return false;
  for (; it != fs::directory_iterator(); it.increment(error)) {
    const fs::path& path = it->path();
    const std::string name = relative + "/" + path.filename().string();
    const std::string windows = SnapshotPath(name);
    std::error_code statusError;
    const fs::file_status status = it->symlink_status(statusError);
    if (statusError) {
      lines.push_back("unreadable file " + windows);
    } else if (LeftOut(name, status)) {
      continue;
    } else if (fs::is_directory(status)) {
      lines.push_back((AddFolder(path, name, lines) ? "folder " : "unreadable folder ") + windows);
    } else if (fs::is_regular_file(status)) {
      if (std::optional<std::string> line = FileLine(path, status, windows)) lines.push_back(std::move(*line));
    } else {
      lines.push_back(OtherEntryLine(path, status.type(), windows));
    }
  }
  // Ended by an error part of the way: what it held is not all listed.
  if (error) lines.push_back("unreadable folder " + SnapshotPath(relative));
  return true;
}

}  // namespace

std::string SnapshotPath(std::string_view relative) {
  const size_t slash = relative.find('/');
  std::string path = SnapshotText(relative.substr(0, slash)) + ":";
  if (slash == std::string_view::npos) return path;
  for (size_t start = slash + 1; start <= relative.size();) {
    const size_t end = std::min(relative.find('/', start), relative.size());
    path += "\\" + SnapshotText(relative.substr(start, end - start));
    start = end + 1;
  }
  return path;
}

void AddDriveEntries(const fs::path& root, std::vector<std::string>& lines) {
  if (!AddFolder(root / "C", "C", lines)) lines.push_back("unreadable folder " + SnapshotPath("C"));
}

bool IsEntryBelow(std::string_view line, std::string_view folder) {
  const std::string below = std::string(folder) + "\\";
  return std::any_of(std::begin(kEntryKinds), std::end(kEntryKinds), [&](std::string_view kind) {
    return line.starts_with(kind) && line.substr(kind.size()).starts_with(below);
  });
}
