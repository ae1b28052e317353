// The printing-preferences program: its options, the plug-in it loads and
// the sheet it runs on the console.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// Exit status: 0 when the sheet ended with OK (settings stored) or Cancel,
// 1 on a failure, 2 on a bad command line.
int RunPrintingPreferences(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                           std::ostream& err);
