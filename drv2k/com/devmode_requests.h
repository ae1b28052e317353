// How the render plug-in answers the host's private-DEVMODE requests: the
// shared answers of common/devmode_requests.h with this plug-in's debug
// lines, its full copy set, and the user forms and user-defined-size text
// it reads through the host's printer and its language-less text file.
#pragma once

#include "common/devmode_requests.h"

extern const DevModeTable kRenderDevMode;

// The user-defined-size text of the driver's language-less text file, or
// "User Defined Size"; text holds USERDEFINED_TEXT_UNITS units.
BOOL GetString_UserDefinedSize(LPWSTR text);
