// D4710LW_WifiPrep: the WLAN settings tool, used from a terminal through the
// console front end of the dialogs. Commands come from the keyboard or, with
// the input redirected, from a script; a language change starts the tool
// again in this process, which reads on where the old one stopped.
#include <unistd.h>

#include <iostream>

#include "platform/ui/console.h"
#include "platform/ui/process.h"
#include "wlan/app.h"

int main() {
  ConsoleHost console([](std::string& line) { return ReadLineUnbuffered(STDIN_FILENO, line); }, std::cout,
                      isatty(STDIN_FILENO) == 0);
  ScopedUiHost host(console);
  SetProcessStartMode(ProcessStartMode::Replace);
  Cradio_wizardApp app;
  return AfxWinMain();
}
