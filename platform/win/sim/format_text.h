// Whole formatted texts with the conversions of format.h, for the stand-in's
// own callers.
#pragma once

#include <cstdarg>
#include <string>

#include "platform/win/types.h"

std::u16string FormatWideV(LPCWSTR format, va_list args);
std::string FormatNarrowV(LPCSTR format, va_list args);
