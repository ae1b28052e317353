// One WQL query over ROOT\CIMV2 as the installer asks it: COM for the
// multithreaded apartment around it, the process's COM security (already set
// counts as set), the locator, the connection and the proxy blanket.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/win/types.h"

struct WmiAnswer {
  HRESULT result = 0;  // the first failing step's result, else S_OK
  // The property's value of each object that has it as a text, in order.
  std::vector<std::u16string> values;
};
WmiAnswer QueryWmiTexts(std::u16string_view query, std::u16string_view property);

// A text for a LIKE pattern between single quotes, matching only itself:
// '\'' and '\\' escaped with a backslash, '%', '_' and '[' as sets.
std::u16string WqlLiteral(std::u16string_view text);
