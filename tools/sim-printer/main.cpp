#include <iostream>

#include "tools/sim-printer/sim_printer_command.h"

int main(int argc, char** argv) {
  return RunSimPrinterCommand(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
