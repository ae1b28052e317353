// What the simulated machine holds, shown and set from a terminal: the log
// of started programs, a registry key, the services, the running programs,
// and the outcome an outside program is set to.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// Runs one command (its words without the program name); answers the exit
// code: 0 done, 1 bad use (a usage line on err), 2 nothing there to show.
int RunMachineCommand(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);
