// The devices of a device information set by their first hardware id.
#pragma once

#include <functional>
#include <string>

#include "platform/devices/setupapi.h"

// The first entry of the device's hardware-id list in lower case, read at the
// size the set reports; empty when the device has none.
std::u16string FirstHardwareIdLower(HDEVINFO set, SP_DEVINFO_DATA& device);
// Walks the set from index 0 until visit answers true; answers whether it did.
bool FindDevice(HDEVINFO set, const std::function<bool(SP_DEVINFO_DATA&, const std::u16string&)>& visit);
