/*
 * Loads a rendering plug-in, reads its identity and implemented methods, and lends it driver
 * services to call back into. Load makes the module and the plug-in object; Start must come next
 * and works through identity, services and method names in that order. Spool writes made through
 * the services go to the device's output, while the other services answer E_NOTIMPL. The plug-in
 * object has to be released before its module is let go.
 */
#include "platform/unidrv/sim/plugin_host.h"

#include <iterator>

#include "platform/unidrv/sim/unidrv_functions.h"
#include "platform/win/errors.h"
#include "platform/win/strings.h"

// The plug-in receives these names as spelled, so they must match the interface's methods letter
// for letter. Their order is also the order of implementedMethods.
const char* const kPrintOemUniMethods[] = {
    "GetInfo",          "DevMode",           "EnableDriver",       "DisableDriver",     "EnablePDEV",
    "DisablePDEV",      "ResetPDEV",         "PublishDriverInterface", "GetImplementedMethod", "DriverDMS",
    "CommandCallback",  "ImageProcessing",   "FilterGraphics",     "Compression",       "HalftonePattern",
    "MemoryUsage",      "TTYGetInfo",        "DownloadFontHeader", "DownloadCharGlyph", "TTDownloadMethod",
    "OutputCharStr",    "SendFontCmd",       "TextOutAsBitmap",
};
const size_t kPrintOemUniMethodCount = std::size(kPrintOemUniMethods);

HRESULT HostDriverServices::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IPrintOemDriverUni)) {
    // Counted before the pointer is handed out, as COM requires; the caller owes one Release.
    AddRef();
    *ppv = static_cast<IPrintOemDriverUni*>(this);
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

// The host owns the services; the count only tells who still holds them.
ULONG HostDriverServices::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_cRef)); }
ULONG HostDriverServices::Release() { return static_cast<ULONG>(InterlockedDecrement(&m_cRef)); }

// A spool write through the services reaches the job's output like one
// through the device object's DRVPROCS.
HRESULT HostDriverServices::DrvWriteSpoolBuf(PDEVOBJ pdevobj, PVOID pBuffer, DWORD cbSize, DWORD* pdwResult) {
  const DWORD written = SpoolToDevice(pdevobj, pBuffer, cbSize);
  if (pdwResult != nullptr) *pdwResult = written;
  // A short write is a failure: 60 bytes taken out of 100 give E_FAIL with 60 in *pdwResult.
  return written == cbSize ? S_OK : E_FAIL;
}

// The plug-ins served here never ask the host for these.
HRESULT HostDriverServices::DrvGetDriverSetting(PVOID, PCSTR, PVOID, DWORD, PDWORD, PDWORD) { return E_NOTIMPL; }
HRESULT HostDriverServices::DrvXMoveTo(PDEVOBJ, INT, DWORD, INT*) { return E_NOTIMPL; }
HRESULT HostDriverServices::DrvYMoveTo(PDEVOBJ, INT, DWORD, INT*) { return E_NOTIMPL; }
HRESULT HostDriverServices::DrvGetStandardVariable(PDEVOBJ, DWORD, PVOID, DWORD, PDWORD) { return E_NOTIMPL; }
HRESULT HostDriverServices::DrvGetGPDData(PDEVOBJ, DWORD, PVOID, PVOID, DWORD, PDWORD) { return E_NOTIMPL; }
HRESULT HostDriverServices::DrvUniTextOut(SURFOBJ*, STROBJ*, FONTOBJ*, CLIPOBJ*, RECTL*, RECTL*, BRUSHOBJ*, BRUSHOBJ*,
                                          POINTL*, MIX) {
  return E_NOTIMPL;
}
HRESULT HostDriverServices::DrvWriteAbortBuf(PDEVOBJ, PVOID, DWORD, DWORD) { return E_NOTIMPL; }

namespace {

// The plug-in's answer to one GetInfo request, 0 when it gives none.
DWORD InfoValue(IPrintOemUni* plugin, DWORD mode) {
  DWORD value = 0;
  DWORD needed = 0;
  // A failed request and a true value of 0 look the same to the caller.
  return SUCCEEDED(plugin->GetInfo(mode, &value, sizeof value, &needed)) ? value : 0;
}

}  // namespace

std::unique_ptr<RenderPluginHost> RenderPluginHost::Load(const std::u16string& file, REFCLSID clsid,
                                                         std::string* error) {
  std::unique_ptr<RenderPluginHost> host(new RenderPluginHost);
  host->m_module = PluginModule::Load(file, clsid, IID_IPrintOemUni, "IPrintOemUni",
                                      reinterpret_cast<void**>(&host->m_plugin), error);
  // PluginModule::Load leaves m_plugin null when it fails, so destroying the host here releases
  // nothing.
  if (host->m_module == nullptr) return nullptr;
  return host;
}

// The body runs before the members are destroyed, so the plug-in's reference is gone by the time
// m_module asks whether the DLL can be unloaded.
RenderPluginHost::~RenderPluginHost() { ReleasePlugin(); }

HRESULT RenderPluginHost::Start(PluginIdentity* identity) {
  identity->signature = InfoValue(m_plugin, OEMGI_GETSIGNATURE);
  identity->version = InfoValue(m_plugin, OEMGI_GETVERSION);

  HRESULT hr = m_plugin->PublishDriverInterface(static_cast<IPrintOemDriverUni*>(&m_services));
  // Signature and version are already filled in at this point, while implementedMethods still
  // holds whatever the caller had in it.
  if (FAILED(hr)) return hr;

  identity->implementedMethods.clear();
  for (const char* method : kPrintOemUniMethods) {
    // GetImplementedMethod takes a writable string, so it gets a copy rather than the literal.
    std::string name = method;
    if (m_plugin->GetImplementedMethod(name.data()) == S_OK) identity->implementedMethods.push_back(name);
  }
  return S_OK;
}

void RenderPluginHost::ReleasePlugin() {
  if (m_plugin != nullptr) {
    m_plugin->Release();
    // Clearing the pointer lets the destructor follow an earlier call without a second Release.
    // Start must not be called after this.
    m_plugin = nullptr;
  }
}

HRESULT RenderPluginHost::CanUnloadNow() const { return m_module->CanUnloadNow(); }
