#include "drv2k/com/dllentry.h"

#include <new>

#include "common/debug_output.h"
#include "drv2k/com/oem_cf.h"
#include "platform/win/errors.h"

LONG volatile g_cComponents = 0;
LONG volatile g_cServerLocks = 0;

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }

HRESULT RefuseInterface(REFIID riid, void** ppv, LPCWSTR formatFor) {
  if (ppv != nullptr) *ppv = nullptr;
  constexpr int kMaxIidText = 80;
  WCHAR iidText[kMaxIidText] = {};
  StringFromGUID2(riid, iidText, kMaxIidText);
  DBGMSG(DBG_WARNING, formatFor, iidText);
  return E_NOINTERFACE;
}

HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
  if (!IsEqualCLSID(rclsid, CLSID_OEMRENDER)) return CLASS_E_CLASSNOTAVAILABLE;

  DBGMSG(DBG_VERBOSE, DLLTEXT("DllGetClassObject:\tCreate class factory.\r\n"));
  IOemCF* factory = new (std::nothrow) IOemCF;
  if (factory == nullptr) return E_OUTOFMEMORY;

  // The caller ends up holding the only reference, or none on failure.
  HRESULT hr = factory->QueryInterface(riid, ppv);
  factory->Release();
  return hr;
}

HRESULT DllCanUnloadNow() {
  DBGMSG(DBG_VERBOSE, DLLTEXT("DllCanUnloadNow entered.\r\n"));
  return (g_cComponents == 0 && g_cServerLocks == 0) ? S_OK : S_FALSE;
}
