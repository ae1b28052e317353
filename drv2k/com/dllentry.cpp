/*
 * Describes the render plug-in's COM class in a small traits struct, from which the ComServer
 * template answers both of the DLL's exports.
 */
#include "drv2k/com/dllentry.h"

#include "drv2k/com/oem_uni.h"

namespace {

struct RenderServer {
  using Object = IOemUni;
  static constexpr const CLSID& classId = CLSID_OEMRENDER;
  static constexpr char16_t debugPrefix[] = DLLTEXT("");
};

}  // namespace

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }

HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
  return ComServer<RenderServer>::GetClassObject(rclsid, riid, ppv);
}

HRESULT DllCanUnloadNow() { return ComServer<RenderServer>::CanUnloadNow(); }
