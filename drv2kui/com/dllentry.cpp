#include "drv2kui/com/dllentry.h"

#include "drv2kui/com/oem_ui.h"
#include "platform/win/module.h"

namespace {

struct UiServer {
  using Object = IOemUI;
  static constexpr const CLSID& classId = CLSID_OEMUI;
  static constexpr char16_t debugPrefix[] = UITEXT("");
};

}  // namespace

// No loader here calls DllMain, so the module handle is asked for where it
// is needed (PluginModule) rather than kept on process attach.
BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }

HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
  return ComServer<UiServer>::GetClassObject(rclsid, riid, ppv);
}

HRESULT DllCanUnloadNow() { return ComServer<UiServer>::CanUnloadNow(); }

HMODULE PluginModule() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&PluginModule), &module);
  return module;
}
