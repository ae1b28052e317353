/*
 * Supplies Unidrv's entry points for documents, pages and bands, and the table through which they
 * are found by index. An entry point gets from the surface to the device object, whose hEngine
 * leads back to the UnidrvDevice with the band counter and the spool output. DrvStartBanding has
 * to open a page's bands, because it resets the counter that DrvNextBand moves on.
 */
#include "platform/unidrv/sim/unidrv_functions.h"

#include <iterator>

namespace {

constexpr ULONG DDI_DRIVER_VERSION_NT5 = 0x00030000;

UnidrvDevice* DeviceOfSurface(SURFOBJ* pso) { return UnidrvDeviceOf(DevObjOf(pso)); }

// There is nothing to set up: the call succeeds when the surface leads to a device.
BOOL DrvStartDoc(SURFOBJ* pso, LPWSTR, DWORD) { return DeviceOfSurface(pso) != nullptr; }
BOOL DrvStartPage(SURFOBJ* pso) { return DeviceOfSurface(pso) != nullptr; }
// Unidrv's own page output has nothing to add to what a plug-in spools.
BOOL DrvSendPage(SURFOBJ* pso) { return DeviceOfSurface(pso) != nullptr; }
BOOL DrvEndDoc(SURFOBJ* pso, FLONG) { return DeviceOfSurface(pso) != nullptr; }

// Sizes the surface for the current band and says where the band lies on
// the page; (-1, -1) once the page has no band left.
BOOL ShowBand(UnidrvDevice* device, POINTL* pptl) {
  std::optional<RECTL> band = device->plan.Band(device->band);
  if (!band) {
    *pptl = {-1, -1};
    // Running out of bands is a success. The caller knows the end by the position, not by the
    // return value.
    return TRUE;
  }
  // The size is taken from the rectangle, so a shorter last band also shrinks the surface.
  device->surface->Resize({band->right - band->left, band->bottom - band->top});
  *pptl = {band->left, band->top};
  return TRUE;
}

BOOL DrvStartBanding(SURFOBJ* pso, POINTL* pptl) {
  UnidrvDevice* device = DeviceOfSurface(pso);
  if (device == nullptr || pptl == nullptr) return FALSE;
  device->band = 0;
  return ShowBand(device, pptl);
}

BOOL DrvNextBand(SURFOBJ* pso, POINTL* pptl) {
  UnidrvDevice* device = DeviceOfSurface(pso);
  if (device == nullptr || pptl == nullptr) return FALSE;
  ++device->band;
  return ShowBand(device, pptl);
}

// UnidrvEnableData hands out a pointer to this very array, so it has to live as long as the
// program.
DRVFN kUnidrvFunctions[] = {
    {INDEX_DrvStartDoc, ToPFN(&DrvStartDoc)},         {INDEX_DrvStartPage, ToPFN(&DrvStartPage)},
    {INDEX_DrvStartBanding, ToPFN(&DrvStartBanding)}, {INDEX_DrvNextBand, ToPFN(&DrvNextBand)},
    {INDEX_DrvEndDoc, ToPFN(&DrvEndDoc)},             {INDEX_DrvSendPage, ToPFN(&DrvSendPage)},
};

}  // namespace

UnidrvDevice::UnidrvDevice(SpoolOutput output) : spool(std::move(output)) {
  procs.DrvWriteSpoolBuf = &SpoolToDevice;
  devobj.dwSize = sizeof devobj;
  // Both pointers lead into this object, so it must stay at its address: a copied devobj would
  // still lead to the original device.
  devobj.hEngine = this;
  devobj.pDrvProcs = &procs;
}

DWORD SpoolToDevice(PDEVOBJ pdevobj, PVOID pBuffer, DWORD cbSize) {
  UnidrvDevice* device = UnidrvDeviceOf(pdevobj);
  // A null buffer is accepted only for zero bytes. The answer is 0 in that case as well, just as
  // for a refusal.
  if (device == nullptr || (pBuffer == nullptr && cbSize != 0)) return 0;
  device->spool(static_cast<const BYTE*>(pBuffer), cbSize);
  return cbSize;
}

UnidrvDevice* UnidrvDeviceOf(PDEVOBJ pdevobj) {
  return pdevobj != nullptr ? static_cast<UnidrvDevice*>(pdevobj->hEngine) : nullptr;
}

DRVENABLEDATA UnidrvEnableData() {
  return {DDI_DRIVER_VERSION_NT5, static_cast<ULONG>(std::size(kUnidrvFunctions)), kUnidrvFunctions};
}

PFN UnidrvFunction(ULONG iFunc) {
  for (const DRVFN& fn : kUnidrvFunctions)
    if (fn.iFunc == iFunc) return fn.pfn;
  // Null tells the caller that Unidrv has no function for this index.
  return nullptr;
}
