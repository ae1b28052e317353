// Media names of the job stream's "MediaSize" record.
#pragma once

#include "platform/win/types.h"

#include <string>

// Highest internal paper index that has a name of its own; above it come the
// user-defined forms (up to 44) and the custom size (45 and above).
constexpr WORD kLastNamedPaperIndex = 26;
constexpr WORD kLastUserFormIndex = 44;

extern const char* const MediaSizeNames[kLastNamedPaperIndex + 1];

// The record for a page's own paper. Forms and custom sizes are named by the
// public paper width and length (tenths of a millimetre) in millimetres.
std::string MediaSizeRecord(WORD paperIndex, SHORT paperWidth, SHORT paperLength);
