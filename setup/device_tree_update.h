// Asking Plug and Play to look at the whole device tree again, so that a
// device plugged in or a driver staged since is taken up.
#pragma once

#include "platform/win/types.h"

void ReenumerateDeviceTree();
// ... then waits for it without serving the window.
void ReenumerateAndWait(DWORD milliseconds);
