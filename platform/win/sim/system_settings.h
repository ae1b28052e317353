// For tests and set-up: what the simulated machine reports about itself from
// now on (written to its "system.ini").
#pragma once

#include "platform/win/native_system_info.h"
#include "platform/win/sysinfo.h"

void SetSimulatedVersion(DWORD major, DWORD minor, DWORD build, BYTE productType = VER_NT_WORKSTATION);
void SetSimulatedLocale(LCID locale);
void SetSimulatedProcessorArchitecture(WORD architecture);
