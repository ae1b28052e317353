// D4710LW_IPFINDER: no window, no command line, no output; the exit code is
// always 0.
#include "ipfinder/app.h"

int main() {
  CipfinderApp theApp;
  return AfxWinMain();
}
