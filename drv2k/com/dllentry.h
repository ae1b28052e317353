// The render plug-in's in-process COM server: its class id, the counts that
// decide when the module may be unloaded, and its two exports.
#pragma once

#include "common/product.h"
#include "platform/win/com.h"
#include "platform/win/types.h"

// Living plug-in objects and class factories, and the server locks; changed
// only by interlocked operations.
extern LONG volatile g_cComponents;
extern LONG volatile g_cServerLocks;

// The answer of a server object to an interface it does not serve: no
// pointer, a warning naming the interface (formatFor holds one %s), and
// E_NOINTERFACE.
HRESULT RefuseInterface(REFIID riid, void** ppv, LPCWSTR formatFor);

// Drops one reference of a server object; the last one destroys it.
template <class Object>
ULONG ReleaseReference(Object* object, LONG volatile* cRef) {
  LONG count = InterlockedDecrement(cRef);
  if (count == 0) {
    delete object;
    return 0;
  }
  return static_cast<ULONG>(count);
}

D47_EXPORT HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv);
D47_EXPORT HRESULT DllCanUnloadNow();

BOOL WINAPI DllMain(HINSTANCE hInst, DWORD wReason, LPVOID pReserved);
