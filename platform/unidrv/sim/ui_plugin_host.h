// The host's side of an OEM UI plug-in: its module and object, the driver
// services Unidrv's user interface publishes to it, and the start of the
// plug-in in the order Unidrv does (GetInfo, PublishDriverInterface).
#pragma once

#include <memory>
#include <string>

#include "platform/unidrv/oemui.h"
#include "platform/unidrv/sim/plugin_module.h"

// The driver services a UI plug-in may hold; none of them is needed by the
// plug-ins served here, so every one declines.
class HostUiDriverServices final : public IPrintOemDriverUI {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE DrvGetDriverSetting(PVOID pci, PCSTR Feature, PVOID pOutput, DWORD cbSize,
                                                PDWORD pcbNeeded, PDWORD pdwOptionsReturned) override;
  HRESULT STDMETHODCALLTYPE DrvUpgradeRegistrySetting(HANDLE hPrinter, PCSTR pFeature, PCSTR pOption) override;
  HRESULT STDMETHODCALLTYPE DrvUpdateUISetting(PVOID pci, PVOID pOptItem, DWORD dwPreviousSelection,
                                               DWORD dwMode) override;

  // References the plug-in holds on the services.
  LONG References() const { return m_cRef; }

 private:
  LONG volatile m_cRef = 0;
};

class UiPluginHost {
 public:
  ~UiPluginHost();
  UiPluginHost(const UiPluginHost&) = delete;
  UiPluginHost& operator=(const UiPluginHost&) = delete;

  // Loads the module and makes the plug-in object (IPrintOemUI). Null on
  // failure, with the reason in *error.
  static std::unique_ptr<UiPluginHost> Load(const std::u16string& file, REFCLSID clsid, std::string* error);

  IPrintOemUI* Plugin() const { return m_plugin; }
  HostUiDriverServices& Services() { return m_services; }

  // GetInfo for the signature, then PublishDriverInterface; the signature
  // lands in *signature (0 when the plug-in gives none).
  HRESULT Start(DWORD* signature);

  // Releases the plug-in object; the module stays loaded.
  void ReleasePlugin();
  HRESULT CanUnloadNow() const { return m_module->CanUnloadNow(); }

 private:
  UiPluginHost() = default;

  std::unique_ptr<PluginModule> m_module;  // outlives the plug-in object
  IPrintOemUI* m_plugin = nullptr;
  HostUiDriverServices m_services;
};
