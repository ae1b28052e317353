// Where the tool keeps the address it has set: a section of the Windows
// profile and a small INI file below the Program Files folder.
#pragma once

#include <string>

#include "platform/win/types.h"

inline constexpr const WCHAR* kWlanProfileSection = u"DRVSTM_KS8260QWC_WLAN";
inline constexpr const WCHAR* kPortInUseKey = u"PrintPortInUse";
inline constexpr const WCHAR* kPortInUseStationKey = u"PrintPortInUseSTA";
inline constexpr const WCHAR* kPortInUseAccessPointKey = u"PrintPortInUseAP";

// win.ini: PrintPortInUseSTA or PrintPortInUseAP, by the mode that was set.
bool StorePortInUse(bool station, const std::string& address);
// "KS8260QW-C_SMD_WLAN.DAT" in Program Files\NARV\KS8260QW-C: the address the
// record carried. The folder is never created; a missing one fails quietly.
bool WriteResultFile(const std::string& recordAddress);
