// D4710LW_IPFINDER: no window and no command line. It exits 0 after a
// search, and 1 with one line on stderr when the search could not run or
// could not list what it found (no bridge, or no working status component).
#include "ipfinder/app.h"

int main() {
  CipfinderApp theApp;
  return AfxWinMain();
}
