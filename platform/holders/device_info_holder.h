// A device information set, destroyed with SetupDiDestroyDeviceInfoList
// (link the devices facet).
#pragma once

#include "platform/devices/setupapi.h"
#include "platform/holders/holder.h"

using DeviceInfoHolder = Holder<HDEVINFO, SetupDiDestroyDeviceInfoList>;
