// What the simulated machine holds, shown and set from a terminal: the log
// of started programs, a registry key, the services, the running programs,
// the outcome an outside program is set to, a snapshot of the whole machine
// and the difference of two, and the removal of an installed program
// through its entry in the list of installed software.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// Runs one command (its words without the program name); answers the exit
// code: 0 done, 1 bad use (a usage line on err) or snapshots that differ,
// 2 nothing there to show; uninstall answers the program's own exit code.
int RunMachineCommand(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);
