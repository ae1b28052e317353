// Hosting of the managed runtime by a native program: the meta host, the
// runtime information of one version and the runtime host that runs a static
// method of an assembly in the default application domain.
//
// The runtime counts as installed on the simulated machine when its folder,
// "C:\Windows\Microsoft.NET\Framework\<version>", exists. The method run must
// have the hosting shape: one string in, a 32-bit integer out.
#pragma once

#include "platform/win/com.h"
#include "platform/win/types.h"

inline constexpr CLSID CLSID_CLRMetaHost = {
    0x9280188D, 0x0E8E, 0x4867, {0xB3, 0x0C, 0x7F, 0xA8, 0x38, 0x84, 0xE8, 0xDE}};
inline constexpr IID IID_ICLRMetaHost = {0xD332DB9E, 0xB9B3, 0x4125, {0x82, 0x07, 0xA1, 0x48, 0x84, 0xF5, 0x32, 0x16}};
inline constexpr IID IID_ICLRRuntimeInfo = {
    0xBD39D1D2, 0xBA2F, 0x486A, {0x89, 0xB0, 0xB4, 0xB0, 0xCB, 0x46, 0x68, 0x91}};
inline constexpr CLSID CLSID_CLRRuntimeHost = {
    0x90F1A06E, 0x7712, 0x4762, {0x86, 0xB5, 0x7A, 0x5E, 0xBA, 0x6B, 0xDB, 0x02}};
inline constexpr IID IID_ICLRRuntimeHost = {
    0x90F1A06C, 0x7712, 0x4762, {0x86, 0xB5, 0x7A, 0x5E, 0xBA, 0x6B, 0xDB, 0x02}};

// The runtime version asked for is not installed.
constexpr HRESULT CLR_E_SHIM_RUNTIME = static_cast<HRESULT>(0x80131700);
// The host was not started.
constexpr HRESULT HOST_E_CLRNOTAVAILABLE = static_cast<HRESULT>(0x80131023);
constexpr HRESULT COR_E_TYPELOAD = static_cast<HRESULT>(0x80131522);
constexpr HRESULT COR_E_MISSINGMETHOD = static_cast<HRESULT>(0x80131513);
// The method raised an error.
constexpr HRESULT COR_E_EXCEPTION = static_cast<HRESULT>(0x80131500);

class ICLRRuntimeHost : public IUnknown {
 public:
  virtual HRESULT STDMETHODCALLTYPE Start() = 0;
  virtual HRESULT STDMETHODCALLTYPE Stop() = 0;
  virtual HRESULT STDMETHODCALLTYPE ExecuteInDefaultAppDomain(LPCWSTR pwzAssemblyPath, LPCWSTR pwzTypeName,
                                                              LPCWSTR pwzMethodName, LPCWSTR pwzArgument,
                                                              DWORD* pReturnValue) = 0;

 protected:
  ~ICLRRuntimeHost() = default;
};

class ICLRRuntimeInfo : public IUnknown {
 public:
  virtual HRESULT STDMETHODCALLTYPE GetInterface(REFCLSID rclsid, REFIID riid, LPVOID* ppUnk) = 0;

 protected:
  ~ICLRRuntimeInfo() = default;
};

class ICLRMetaHost : public IUnknown {
 public:
  virtual HRESULT STDMETHODCALLTYPE GetRuntime(LPCWSTR pwzVersion, REFIID riid, LPVOID* ppRuntime) = 0;

 protected:
  ~ICLRMetaHost() = default;
};

HRESULT CLRCreateInstance(REFCLSID clsid, REFIID riid, LPVOID* ppInterface);
