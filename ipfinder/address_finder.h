// The address finder: has the status component look for the package's
// printers on the network through the bridge beside the program, and ends.
#pragma once

#include <string_view>

namespace ipfinder {

// Loads "<program folder>\NARV_STATUS.dll", runs one discovery and, when it
// finds nothing, asks up to three times for printers online, 2 s apart.
// Shows and reports nothing; a missing bridge or export ends it quietly.
void FindPrinters(std::string_view programPath);

// FindPrinters for this program's own file.
void FindPrintersBesideProgram();

}  // namespace ipfinder
