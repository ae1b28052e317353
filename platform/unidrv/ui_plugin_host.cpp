/*
 * Loads a user-interface plug-in, offers it the driver's services and releases it at the end. Load
 * has to succeed before Start, which asks for the plug-in's signature and then publishes the
 * services to it. Those services can be queried and counted, but their setting calls answer
 * E_NOTIMPL.
 */
#include "platform/unidrv/sim/ui_plugin_host.h"

#include "platform/win/errors.h"

HRESULT HostUiDriverServices::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IPrintOemDriverUI)) {
    // By COM's rule an interface handed out carries a reference, which the receiver gives back
    // with Release.
    AddRef();
    *ppv = static_cast<IPrintOemDriverUI*>(this);
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

// The host owns the services; the count only tells who still holds them.
ULONG HostUiDriverServices::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_cRef)); }
ULONG HostUiDriverServices::Release() { return static_cast<ULONG>(InterlockedDecrement(&m_cRef)); }

HRESULT HostUiDriverServices::DrvGetDriverSetting(PVOID, PCSTR, PVOID, DWORD, PDWORD, PDWORD) { return E_NOTIMPL; }
HRESULT HostUiDriverServices::DrvUpgradeRegistrySetting(HANDLE, PCSTR, PCSTR) { return E_NOTIMPL; }
HRESULT HostUiDriverServices::DrvUpdateUISetting(PVOID, PVOID, DWORD, DWORD) { return E_NOTIMPL; }

std::unique_ptr<UiPluginHost> UiPluginHost::Load(const std::u16string& file, REFCLSID clsid, std::string* error) {
  std::unique_ptr<UiPluginHost> host(new UiPluginHost);
  host->m_module = PluginModule::Load(file, clsid, IID_IPrintOemUI, "IPrintOemUI",
                                      reinterpret_cast<void**>(&host->m_plugin), error);
  if (host->m_module == nullptr) return nullptr;
  return host;
}

// The body runs before the members are destroyed, so the plug-in is released while its module and
// the services still exist.
UiPluginHost::~UiPluginHost() { ReleasePlugin(); }

HRESULT UiPluginHost::Start(DWORD* signature) {
  DWORD needed = 0;
  *signature = 0;
  // A plug-in that fails to give a signature is still started, with 0 in its place; only the
  // publishing decides the result.
  if (FAILED(m_plugin->GetInfo(OEMGI_GETSIGNATURE, signature, sizeof *signature, &needed))) *signature = 0;
  return m_plugin->PublishDriverInterface(static_cast<IPrintOemDriverUI*>(&m_services));
}

void UiPluginHost::ReleasePlugin() {
  if (m_plugin != nullptr) {
    m_plugin->Release();
    // Cleared so that a second call, such as the destructor's, does not release the same reference
    // again.
    m_plugin = nullptr;
  }
}
