/*
 * Runs the arguments, without the program's name, inside RunGuarded and returns its status.
 */
#include <iostream>

#include "tools/sim-printer/sim_printer_command.h"
#include "tools/guarded_main.h"

int main(int argc, char** argv) {
  return RunGuarded("sim-printer", [&] {
    return RunSimPrinterCommand(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
  });
}
