// Which view of the machine this process has: a 32-bit program on a 64-bit
// machine (the installer) sees the 32-bit Program Files folder, an x86
// processor in GetSystemInfo and TRUE from IsWow64Process. A program is
// given that view by linking the platform_win_32bit_view object library,
// as a 32-bit build would be.
#pragma once

#include "platform/win/types.h"

void SetProcess32BitView(bool is32Bit);
bool ProcessHas32BitView();
// The process sees the 32-bit view and the machine's processor is 64-bit.
bool ProcessRunsUnderWow64();

// For tests: kernel32's named exports that GetProcAddress no longer finds,
// as on an older Windows.
void HideSystemExport(const char* name, bool hidden);
