// The UI plug-in's in-process COM server: its class id and its two exports;
// the server itself is the shared one of common/com_server.h.
#pragma once

#include "common/com_server.h"
#include "common/product.h"
#include "platform/win/types.h"

D47_EXPORT HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv);
D47_EXPORT HRESULT DllCanUnloadNow();

BOOL WINAPI DllMain(HINSTANCE hInst, DWORD wReason, LPVOID pReserved);

// The plug-in's own module, for its dialogs and resources.
HMODULE PluginModule();
