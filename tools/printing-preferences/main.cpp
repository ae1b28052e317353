// printing-preferences: a printer's printing preferences on the console,
// with the UI plug-in's items, stored as the printer's settings on OK.
#include <iostream>

#include "tools/printing-preferences/preferences_run.h"
#include "tools/guarded_main.h"

int main(int argc, char** argv) {
  return RunGuarded("printing-preferences", [&] {
    std::vector<std::string> args(argv + 1, argv + argc);
    return RunPrintingPreferences(args, std::cin, std::cout, std::cerr);
  });
}
