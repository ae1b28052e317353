// Driver and device enable of the render plug-in: the hook table handed to
// Unidrv, and the per-device record that keeps Unidrv's own functions and
// the device's halftone pattern.
#pragma once

#include "platform/unidrv/ddi.h"
#include "platform/unidrv/oemuni.h"

constexpr ULONG kHookCount = 29;
constexpr ULONG kOemDriverVersion = 0x10000;

struct OEMPDEV {
  PFN pfnUnidrv[kHookCount] = {};  // Unidrv's function per hook position, or none
  BYTE fBanding = 0;               // the host bands the current page
  LPBYTE pHTPattern = nullptr;     // the device's own gamma-mapped pattern, freed with the device
};
using POEMPDEV = OEMPDEV*;

BOOL OEMEnableDriver(DWORD dwOEMintfVersion, DWORD dwSize, PDRVENABLEDATA pded);
VOID OEMDisableDriver();
PDEVOEM OEMEnablePDEV(PDEVOBJ pdevobj, PWSTR pPrinterName, ULONG cPatterns, HSURF* phsurfPatterns, ULONG cjGdiInfo,
                      GDIINFO* pGdiInfo, ULONG cjDevInfo, DEVINFO* pDevInfo, DRVENABLEDATA* pded);
VOID OEMDisablePDEV(PDEVOBJ pdevobj);
BOOL OEMResetPDEV(PDEVOBJ pdevobjOld, PDEVOBJ pdevobjNew);
