// driver-setup: installs and removes the model's print drivers, printers
// and scan driver with the installer's driver objects, from the package
// folder that is the current directory, and prints what they show and start.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// 0 when the operation answered 0, the query was printed or the scanner
// interface is there; 1 for a result other than 0 or a missing scanner
// interface; 2 for a command it does not know.
int RunDriverSetupCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
