// A snapshot of the simulated machine as sorted text lines, one a thing:
// every file (its hash, read-only or not) and folder of drive C:, every
// registry key and value with its access list, and every record of the
// services, the spooler, the devices, the running programs and the other
// programs' windows. Logs, locks and the machine's own settings are left
// out, and so are process ids, which a new run changes.
#pragma once

#include <set>
#include <string>
#include <vector>

std::vector<std::string> MachineSnapshot();

// The lines only in `before` ("- ") then those only in `after` ("+ "),
// each set in order.
std::vector<std::string> SnapshotDiff(const std::set<std::string>& before, const std::set<std::string>& after);
