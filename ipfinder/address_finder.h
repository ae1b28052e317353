// The address finder: has the status component look for the package's
// printers on the network through the bridge beside the program, and ends.
#pragma once

#include <string>
#include <string_view>

namespace ipfinder {

// Loads "<program folder>\NARV_STATUS.dll", runs one discovery and, when it
// finds nothing, asks up to three times for printers online, 2 s apart.
// Shows nothing. Answers why it could not search (no bridge to load, or one
// without both exports, which is then not called; a bridge whose status
// component cannot be loaded, or fails and so lists nothing, which answers
// below 0), empty when it searched.
std::string FindPrinters(std::string_view programPath);

// FindPrinters for this program's own file.
std::string FindPrintersBesideProgram();

}  // namespace ipfinder
