// D4710LW_IPFINDER: no window, no command line, no output.
#include "ipfinder/address_finder.h"

int main() { return ipfinder::RunAddressFinder(); }
