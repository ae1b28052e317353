// The print-document program: plays the application, GDI, Unidrv and the
// spooler around the render plug-in, and writes what the plug-in spools to a
// job stream file.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// args are the command-line arguments after the program name. progress,
// when given, receives "page n of m" while a document of several pages
// prints. Returns the exit status: 0, 1 when printing failed (one line on
// err), 2 for a wrong command line.
int RunPrintDocument(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     std::ostream* progress);
