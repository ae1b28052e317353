// "system.ini" under the machine root: what the simulated machine says about
// itself (version, locale, name, processor), read and written through the
// profile functions so that a person may edit it.
#pragma once

#include "platform/win/types.h"

#include <string>

DWORD ReadSystemNumber(LPCWSTR section, LPCWSTR key, DWORD fallback);
// At most MAX_PATH - 1 units.
std::u16string ReadSystemText(LPCWSTR section, LPCWSTR key, LPCWSTR fallback);
void WriteSystemNumber(LPCWSTR section, LPCWSTR key, DWORD value);
void WriteSystemText(LPCWSTR section, LPCWSTR key, LPCWSTR value);
