// Loaded by the module tests.
#include "platform/win/types.h"

D47_EXPORT int WinTestModuleAnswer() { return 42; }
