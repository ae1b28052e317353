#include "platform/win/process_exit.h"

#include <cstdlib>

void ExitProcess(UINT exitCode) { std::exit(static_cast<int>(exitCode)); }
