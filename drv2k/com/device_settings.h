// The settings-file switches that the device set-up reads: the [HalfTone]
// test switches and the remembered Windows Server 2003 probe.
#pragma once

#include "drv2k/com/device_setup.h"

HalftoneSwitches ReadHalftoneSwitches();

// [DRVDRV] Is2003 when set; otherwise the system is probed, and a positive
// answer is remembered in the settings file so later set-ups skip the probe.
bool DecideIs2003();
