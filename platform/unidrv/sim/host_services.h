// The driver services a host publishes to a plug-in: an object the host
// owns, answering IUnknown and its one interface, and counting the
// references only to tell who still holds it.
#pragma once

#include "platform/win/com.h"
#include "platform/win/errors.h"

template <class Interface, const IID& ServedIid>
class HostServices : public Interface {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, ServedIid)) {
      AddRef();
      *ppv = static_cast<Interface*>(this);
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_cRef)); }
  ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(InterlockedDecrement(&m_cRef)); }

  // References the plug-in holds on the services.
  LONG References() const { return m_cRef; }

 private:
  LONG volatile m_cRef = 0;
};
