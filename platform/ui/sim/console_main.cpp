// The entry point of a dialog program on this machine, as the class library
// supplies it: the program defines its one application object and no main
// of its own. The dialogs are shown and answered through the console front
// end, read from the keyboard or, with the input redirected, from a script;
// a program that starts itself again takes over this process and reads on
// where the old one stopped.
#include <unistd.h>

#include <iostream>

#include "platform/ui/app.h"
#include "platform/ui/sim/console.h"
#include "platform/win/process/sim/started_programs.h"

int main() {
  ConsoleHost console([](std::string& line) { return ReadLineUnbuffered(STDIN_FILENO, line); }, std::cout,
                      isatty(STDIN_FILENO) == 0);
  ScopedUiHost host(console);
  SetProcessStartMode(ProcessStartMode::Replace);
  return AfxWinMain();
}
