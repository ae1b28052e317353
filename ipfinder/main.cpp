// D4710LW_IPFINDER: no window and no command line. It exits 0 after a
// search, and 1 with one line on stderr when it had no bridge to search with.
#include "ipfinder/app.h"

int main() {
  CipfinderApp theApp;
  return AfxWinMain();
}
