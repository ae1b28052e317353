// The snapshot's lines for what drive C: holds, one an entry, by its own
// path (a link is never followed):
//   folder C:\Data
//   file C:\Data\a.txt af63dc4c8601ec8c [read-only]
//   link C:\Data\l -> /elsewhere      (and fifo, socket, block-device,
//                                       character-device, unknown)
//   unreadable folder C:\Users\Me     (what it holds could not be listed)
//   unreadable file C:\Data\secret.txt
// A control character or "%" in a name or a link's target is written "%XX",
// so that every entry is one line. The machine's own locks and logs are left
// out by their exact names, and so are the state files that the snapshot
// shows by their records.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

void AddDriveEntries(const std::filesystem::path& root, std::vector<std::string>& lines);

// Text as a snapshot line holds it: a control character or "%" as "%XX".
std::string SnapshotText(std::string_view bytes);

// A Windows path under the root ("C:\Windows\...") for its host path there
// ("C/Windows/..."), its bytes as they are but for the escapes above.
std::string SnapshotPath(std::string_view relative);

// The state files under drive C: that the snapshot shows by their records
// (and the lines no record reads) rather than by their hash: by their paths
// under the root, the kind of their records and the label of a record's
// line. The registry and the services are read as the machine has them, so
// that a fresh machine's defaults count as there.
struct RecordStateFile {
  enum class Reader { Records, Registry, Services };
  const char* path;
  Reader reader;
  const char* kind;
  const char* label;
};
inline constexpr RecordStateFile kRecordStateFiles[] = {
    {"C/Windows/System32/config/registry.txt", RecordStateFile::Reader::Registry, nullptr, "registry"},
    {"C/Windows/System32/config/services.txt", RecordStateFile::Reader::Services, "Service", "service"},
    {"C/Windows/System32/config/processes.txt", RecordStateFile::Reader::Records, "Process", "process"},
    {"C/Windows/System32/config/devices/devices.txt", RecordStateFile::Reader::Records, "Device", "device"},
    {"C/Windows/System32/config/devices/hardware.txt", RecordStateFile::Reader::Records, "Device", "hardware"},
    {"C/Windows/System32/spool/state/printers.txt", RecordStateFile::Reader::Records, "Printer", "printer"},
    {"C/Windows/System32/spool/state/ports.txt", RecordStateFile::Reader::Records, "Port", "port"},
    {"C/Windows/System32/spool/state/forms.txt", RecordStateFile::Reader::Records, "Form", "form"},
};

// Whether the line is one of an entry below the folder ("C:\Users\Me").
bool IsEntryBelow(std::string_view line, std::string_view folder);
