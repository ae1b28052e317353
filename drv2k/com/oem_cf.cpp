/*
 * Hands out the plug-in's render objects to COM. A client reaches the factory through
 * QueryInterface, and CreateInstance builds an IOemUni and asks it for the wanted interface. Live
 * factories and server locks are tallied in two global counters.
 */
#include "drv2k/com/oem_cf.h"

#include <new>

#include "common/debug_output.h"
#include "drv2k/com/dllentry.h"
#include "drv2k/com/oem_uni.h"
#include "platform/win/errors.h"

IOemCF::IOemCF() { InterlockedIncrement(&g_cComponents); }

IOemCF::~IOemCF() { InterlockedDecrement(&g_cComponents); }

HRESULT IOemCF::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
    AddRef();
    *ppv = static_cast<IClassFactory*>(this);
    return S_OK;
  }
  return RefuseInterface(riid, ppv, DLLTEXT("IOemCF::QueryInterface %s not supported.\r\n"));
}

ULONG IOemCF::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_cRef)); }

ULONG IOemCF::Release() { return ReleaseReference(this, &m_cRef); }

HRESULT IOemCF::CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) {
  if (pUnkOuter != nullptr) return CLASS_E_NOAGGREGATION;

  IOemUni* object = new (std::nothrow) IOemUni;
  if (object == nullptr) return E_OUTOFMEMORY;

  HRESULT hr = object->QueryInterface(riid, ppv);
  // QueryInterface took its own reference for the caller, so this gives up only the one held here.
  // If the interface was refused, nobody else holds the object.
  object->Release();
  return hr;
}

HRESULT IOemCF::LockServer(BOOL fLock) {
  if (fLock)
    InterlockedIncrement(&g_cServerLocks);
  else
    InterlockedDecrement(&g_cServerLocks);
  return S_OK;
}
