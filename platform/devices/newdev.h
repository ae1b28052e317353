// The Plug and Play driver update of the present devices of a hardware id.
#pragma once

#include "platform/win/types.h"

constexpr DWORD INSTALLFLAG_FORCE = 0x1;
constexpr DWORD INSTALLFLAG_READONLY = 0x2;
constexpr DWORD INSTALLFLAG_NONINTERACTIVE = 0x4;

// Stages the INF in the driver store and binds its fitting driver to every
// present device that carries the id (a hardware or compatible id, whole,
// any case). ERROR_FILE_NOT_FOUND for a missing INF, ERROR_NO_SUCH_DEVINST
// when no present device carries the id, ERROR_NO_COMPAT_DRIVERS when the
// INF has no driver for them; other errors as binding reports them.
BOOL UpdateDriverForPlugAndPlayDevicesW(HWND hwndParent, LPCWSTR HardwareId, LPCWSTR FullInfPath, DWORD InstallFlags,
                                        PBOOL bRebootRequired);
