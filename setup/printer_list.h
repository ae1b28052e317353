// The printers of the machine as the installer reads them (level 2).
#pragma once

#include <string>
#include <vector>

#include "platform/win/types.h"

struct InstalledPrinter {
  std::u16string name;
  std::u16string driver;
  std::u16string port;
};

// 0 and the printers, or the Windows error of the query.
DWORD ListPrinters(DWORD flags, std::vector<InstalledPrinter>& printers);
