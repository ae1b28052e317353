// The sim-printer command line: one command per run, on the machine that
// D47_MACHINE_ROOT names.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// Runs the command in args (without the program name); prints to out and
// errors to err; returns the exit code.
int RunSimPrinterCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
