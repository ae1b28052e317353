/*
 * Hands Unidrv the hook table and creates and frees the record kept for each device.
 * OEMEnableDriver publishes OEMHookFuncs. OEMEnablePDEV saves Unidrv's own functions in a new
 * OEMPDEV, sets the halftoning in the GDIINFO and notes paper size and resolution in the private
 * DEVMODE. OEMDisablePDEV stops the band workers, gives up the job turn and deletes the record
 * with its pattern.
 */
#include "drv2k/com/enable.h"

#include <cassert>
#include <new>

#include "common/debug_output.h"
#include "drv2k/band/band_workers.h"
#include "drv2k/com/device_settings.h"
#include "drv2k/build_table.h"
#include "drv2k/com/device_setup.h"
#include "drv2k/com/hooks.h"
#include "drv2k/flow/job_state.h"
#include "drv2k/flow/job_turn.h"
#include "drv2k/flow/private_devmode.h"

namespace {

// Unidrv's own function for each hooked DDI index, or none.
void SaveUnidrvFunctions(OEMPDEV& pdev, const DRVENABLEDATA* pded) {
  // Slots follow the order of OEMHookFuncs, while Unidrv's table may have any order, so entries
  // are matched by iFunc. A function Unidrv does not offer leaves its slot null.
  for (ULONG pos = 0; pos < kHookCount; ++pos) {
    pdev.pfnUnidrv[pos] = nullptr;
    if (pded == nullptr || pded->pdrvfn == nullptr) continue;
    for (ULONG i = 0; i < pded->c; ++i) {
      if (pded->pdrvfn[i].iFunc == OEMHookFuncs[pos].iFunc) {
        pdev.pfnUnidrv[pos] = pded->pdrvfn[i].pfn;
        break;
      }
    }
  }
}

void TraceDevmode(const DEVMODEW* dm) {
  DBGMSG(DBG_VERBOSE, DLLTEXT("dmOrientation=%d, dmCopies=%d, dmCollate=%d, dmDefaultSource=%d\r\n"),
         dm->dmOrientation, dm->dmCopies, dm->dmCollate, dm->dmDefaultSource);
  DBGMSG(DBG_VERBOSE, DLLTEXT("dmPaperSize=%d, dmPaperWidth=%d, dmPaperLength=%d\r\n"), dm->dmPaperSize,
         dm->dmPaperWidth, dm->dmPaperLength);
}

void TraceGdiInfo(const GDIINFO* gdi) {
  DBGMSG(DBG_VERBOSE, DLLTEXT("ulHorzSize=%d, ulVertSize=%d, ulHorzRes=%d, ulVertRes=%d\r\n"), gdi->ulHorzSize,
         gdi->ulVertSize, gdi->ulHorzRes, gdi->ulVertRes);
  DBGMSG(DBG_VERBOSE, DLLTEXT("ulLogPixelsX=%d, ulLogPixelsY=%d, ulAspectX=%d, ulAspectY=%d, ulAspectXY=%d\r\n"),
         gdi->ulLogPixelsX, gdi->ulLogPixelsY, gdi->ulAspectX, gdi->ulAspectY, gdi->ulAspectXY);
  DBGMSG(DBG_VERBOSE, DLLTEXT("xStyleStep=%d, yStyleStep=%d, denStyleStep=%d\r\n"), gdi->xStyleStep,
         gdi->yStyleStep, gdi->denStyleStep);
  DBGMSG(DBG_VERBOSE, DLLTEXT("ptlPhysOffset=(%d, %d), szlPhysSize=(%d, %d)\r\n"), gdi->ptlPhysOffset.x,
         gdi->ptlPhysOffset.y, gdi->szlPhysSize.cx, gdi->szlPhysSize.cy);
}

}  // namespace

BOOL OEMEnableDriver(DWORD, DWORD, PDRVENABLEDATA pded) {
  DBGMSG(DBG_VERBOSE, DLLTEXT("OEMEnableDriver() entry.\r\n"));
  if (pded == nullptr) return FALSE;
  pded->iDriverVersion = kOemDriverVersion;
  pded->c = kHookCount;
  pded->pdrvfn = const_cast<DRVFN*>(OEMHookFuncs);
  return TRUE;
}

VOID OEMDisableDriver() { DBGMSG(DBG_VERBOSE, DLLTEXT("OEMDisableDriver() entry.\r\n")); }

PDEVOEM OEMEnablePDEV(PDEVOBJ pdevobj, PWSTR, ULONG, HSURF*, ULONG, GDIINFO* pGdiInfo, ULONG, DEVINFO*,
                      DRVENABLEDATA* pded) {
  HalftoneInput input;
  input.switches = ReadHalftoneSwitches();
  input.Is2003 = DecideIs2003();

  // The nothrow form turns a lack of memory into a null return, which tells the caller that the
  // device was not enabled.
  auto* pdev = new (std::nothrow) OEMPDEV;
  if (pdev == nullptr) return nullptr;

  // The page counter is process-wide and restarts with the first device enabled after a finished
  // job. Clearing the flag keeps further devices from resetting the counter again.
  if (g_JobState.jobEnded) {
    g_JobState.sPageNum = 0;
    g_JobState.jobEnded = false;
  }
  SaveUnidrvFunctions(*pdev, pded);

  const DEVMODEW* publicDM = pdevobj != nullptr ? pdevobj->pPublicDM : nullptr;
  // A device without a private part keeps nothing of what is noted here.
  OEMDEV oemDev = ReadPrivateDevmode(pdevobj);
  if (publicDM != nullptr) {
    // The size is copied for every paper, since dmPaperSize is not looked at.
    oemDev.UserWidth = publicDM->dmPaperWidth;
    oemDev.UserLength = publicDM->dmPaperLength;
  }

  if (pGdiInfo == nullptr) {
    DBGMSG(DBG_VERBOSE, DLLTEXT("pGdiInfo is NULL\r\n"));
    // Zeros replace whatever the private part held before, so no old resolution stays in it.
    oemDev.ulHorzRes = 0;
    oemDev.ulVertRes = 0;
  } else {
    if (publicDM != nullptr) TraceDevmode(publicDM);
    TraceGdiInfo(pGdiInfo);
    if (g_RenderBuild.gdiBrightnessLine != nullptr)
      DBGMSG(DBG_VERBOSE, g_RenderBuild.gdiBrightnessLine, oemDev.Brightness);

    input.Brightness = oemDev.Brightness;
    input.Resolution = oemDev.Resolution;
    input.dmColor = publicDM != nullptr ? publicDM->dmColor : 0;
    DeviceHalftone halftone = ChooseDeviceHalftone(input);
    // Only a pattern made for this device goes into the record, because OEMDisablePDEV deletes
    // what it finds there; the shared base array must not reach it.
    if (halftone.ownPattern) pdev->pHTPattern = halftone.pattern;
    // The GDIINFO receives the bare pattern pointer, so the record that owns the pattern must last
    // as long as the device.
    ApplyDeviceHalftone(pGdiInfo, halftone);

    oemDev.ulHorzRes = pGdiInfo->ulHorzRes;
    oemDev.ulVertRes = pGdiInfo->ulVertRes;
    DBGMSG(DBG_VERBOSE, DLLTEXT("-->ulHorzRes=%d, ulVertRes=%d (pOemDM)\r\n"), oemDev.ulHorzRes, oemDev.ulVertRes);
  }
  // Written last, once both branches have settled the resolution fields.
  WritePrivateDevmode(pdevobj, oemDev);
  return pdev;
}

VOID OEMDisablePDEV(PDEVOBJ pdevobj) {
  DBGMSG(DBG_VERBOSE, DLLTEXT("OEMDisablePDEV() entry.\r\n"));
  assert(pdevobj != nullptr && NULL != pdevobj->pdevOEM);
  // The assert vanishes in builds with NDEBUG, so this check does the work there.
  if (pdevobj == nullptr || pdevobj->pdevOEM == nullptr) return;

  // A device disabled in the middle of a document does not keep other jobs
  // of the machine waiting, nor the band helpers running.
  StopBandWorkers();
  EndJobTurn();
  auto* pdev = static_cast<POEMPDEV>(pdevobj->pdevOEM);
  // Matches the new[] in MakeGammaPattern; a device without its own pattern holds null, which
  // delete[] accepts.
  delete[] pdev->pHTPattern;
  delete pdev;
  // With the pointer cleared, a second disable of the same device returns at the check above.
  pdevobj->pdevOEM = nullptr;
}

// Nothing is carried over from the old device, as OEMEnablePDEV reads the settings anew for each
// record.
BOOL OEMResetPDEV(PDEVOBJ, PDEVOBJ) {
  DBGMSG(DBG_VERBOSE, DLLTEXT("OEMResetPDEV() entry.\r\n"));
  return TRUE;
}
