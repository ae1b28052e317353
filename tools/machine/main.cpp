// machine: shows and sets what the simulated machine holds (see
// machine_command.h); the machine root is D47_MACHINE_ROOT's.
#include <iostream>

#include "tools/machine/machine_command.h"
#include "tools/guarded_main.h"

int main(int argc, char** argv) {
  return RunGuarded("machine", [&] {
    return RunMachineCommand(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
  });
}
