// The help viewer's record: every WinHelpW call, for tests.
#pragma once

#include <string>
#include <vector>

#include "platform/win/types.h"

struct WinHelpCall {
  HWND window;
  std::u16string file;
  UINT command;
  ULONG_PTR data;
};
const std::vector<WinHelpCall>& WinHelpCalls();
void ResetWinHelpForTesting();
