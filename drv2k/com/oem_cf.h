// The class factory of the render plug-in's COM server.
#pragma once

#include "platform/win/com.h"

// Builds render plug-in objects for COM clients; it is reference counted and cannot be copied,
// since a copy would duplicate the count.
class IOemCF final : public IClassFactory {
 public:
  IOemCF();
  ~IOemCF();
  IOemCF(const IOemCF&) = delete;
  IOemCF& operator=(const IOemCF&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) override;
  HRESULT STDMETHODCALLTYPE LockServer(BOOL fLock) override;

 private:
  // Starts at one, so whoever creates the factory owns a reference and must release it.
  LONG volatile m_cRef = 1;
};
