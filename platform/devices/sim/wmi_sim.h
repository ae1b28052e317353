// For tests: a step of WMI that fails with the given result from now on
// (S_OK lets it work again).
#pragma once

#include "platform/win/types.h"

enum class WmiStep { Connect, Query, Next };
void SimulateWmiFailure(WmiStep step, HRESULT result);
