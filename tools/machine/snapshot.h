// A snapshot of the simulated machine as sorted text lines, one a thing:
// every entry of drive C: (see snapshot_files.h), every registry key and
// value with its access list, every record of the services, the spooler, the
// devices and the running programs, the lines of those state files that no
// record accounts for ("note <file> <line>"), and the other programs'
// windows. The machine's own locks and logs are left out by their names, and
// so are process ids, which a new run changes.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> MachineSnapshot();
// False when the snapshot lists something that could not be read.
bool SnapshotComplete(const std::vector<std::string>& lines);

// The lines that went ("- ") then those that came ("+ "), each in order. The
// snapshots are lists: a line held twice before and once after went once,
// and a line held more than once on either side says how often on each.
// What lies below a folder that either side could not list is not compared.
std::vector<std::string> SnapshotDiff(const std::vector<std::string>& before, const std::vector<std::string>& after);
