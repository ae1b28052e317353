// A snapshot of the simulated machine as sorted text lines, one a thing:
// every file (its hash, read-only or not), folder and other entry (a link,
// a FIFO, by its kind) of drive C:, every registry key and value with its
// access list, and every record of the services, the spooler, the devices,
// the running programs and the other programs' windows. The machine's own
// logs, locks and state folders are left out by path, and so are process
// ids, which a new run changes.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> MachineSnapshot();

// The lines that went ("- ") then those that came ("+ "), each in order. The
// snapshots are lists: a line held twice before and once after went once,
// and a line held more than once on either side says how often on each.
std::vector<std::string> SnapshotDiff(const std::vector<std::string>& before, const std::vector<std::string>& after);
