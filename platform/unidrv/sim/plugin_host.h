// The host's side of an OEM rendering plug-in: loading its module, making
// its object through the module's class factory, and starting it in the
// order Unidrv does. The print job itself is driven elsewhere.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/unidrv/oemuni.h"
#include "platform/unidrv/sim/plugin_module.h"

// The driver services the host publishes to a plug-in. A plug-in may keep
// it; the host keeps it alive for as long as the plug-in's module is loaded.
class HostDriverServices final : public IPrintOemDriverUni {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  HRESULT STDMETHODCALLTYPE DrvGetDriverSetting(PVOID pdriverobj, PCSTR Feature, PVOID pOutput, DWORD cbSize,
                                                PDWORD pcbNeeded, PDWORD pdwOptionsReturned) override;
  HRESULT STDMETHODCALLTYPE DrvWriteSpoolBuf(PDEVOBJ pdevobj, PVOID pBuffer, DWORD cbSize, DWORD* pdwResult) override;
  HRESULT STDMETHODCALLTYPE DrvXMoveTo(PDEVOBJ pdevobj, INT x, DWORD dwFlags, INT* piResult) override;
  HRESULT STDMETHODCALLTYPE DrvYMoveTo(PDEVOBJ pdevobj, INT y, DWORD dwFlags, INT* piResult) override;
  HRESULT STDMETHODCALLTYPE DrvGetStandardVariable(PDEVOBJ pdevobj, DWORD dwIndex, PVOID pBuffer, DWORD cbSize,
                                                   PDWORD pcbNeeded) override;
  HRESULT STDMETHODCALLTYPE DrvGetGPDData(PDEVOBJ pdevobj, DWORD dwType, PVOID pInputData, PVOID pBuffer,
                                          DWORD cbSize, PDWORD pcbNeeded) override;
  HRESULT STDMETHODCALLTYPE DrvUniTextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* prclExtra,
                                          RECTL* prclOpaque, BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque,
                                          POINTL* pptlBrushOrg, MIX mix) override;
  HRESULT STDMETHODCALLTYPE DrvWriteAbortBuf(PDEVOBJ pdevobj, PVOID pBuffer, DWORD cbSize, DWORD dwWait) override;

  // References the plug-in holds on the services.
  LONG References() const { return m_cRef; }

 private:
  LONG volatile m_cRef = 0;
};

// Every method of IPrintOemUni that a host may ask GetImplementedMethod
// about, in the interface's order.
extern const char* const kPrintOemUniMethods[];
extern const size_t kPrintOemUniMethodCount;

struct PluginIdentity {
  DWORD signature = 0;
  DWORD version = 0;
  std::vector<std::string> implementedMethods;  // in the interface's order
};

class RenderPluginHost {
 public:
  ~RenderPluginHost();
  RenderPluginHost(const RenderPluginHost&) = delete;
  RenderPluginHost& operator=(const RenderPluginHost&) = delete;

  // Loads the module (a Windows path) and makes the plug-in object
  // (DllGetClassObject, then CreateInstance for IPrintOemUni). Null on
  // failure, with the reason in *error.
  static std::unique_ptr<RenderPluginHost> Load(const std::u16string& file, REFCLSID clsid, std::string* error);

  IPrintOemUni* Plugin() const { return m_plugin; }
  HostDriverServices& Services() { return m_services; }

  // The start of a plug-in: GetInfo for the signature and the version,
  // PublishDriverInterface, and GetImplementedMethod for every method.
  HRESULT Start(PluginIdentity* identity);

  // Releases the plug-in object; the module stays loaded.
  void ReleasePlugin();

  // The module's own DllCanUnloadNow.
  HRESULT CanUnloadNow() const;

 private:
  RenderPluginHost() = default;

  std::unique_ptr<PluginModule> m_module;  // outlives the plug-in object
  IPrintOemUni* m_plugin = nullptr;
  HostDriverServices m_services;
};
