// Holders of the service manager's and the registry's handles.
#pragma once

#include "platform/holders/holder.h"
#include "platform/win/registry/registry.h"
#include "platform/win/services/services.h"

using ServiceHolder = Holder<SC_HANDLE, CloseServiceHandle>;
using RegistryKeyHolder = Holder<HKEY, RegCloseKey>;
