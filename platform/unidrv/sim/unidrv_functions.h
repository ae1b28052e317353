// Unidrv's own side of a device: the device object it hands to the plug-in,
// the spool output behind DrvWriteSpoolBuf, and its functions for the DDI
// entries a plug-in hooks and hands on (start and end of document and page,
// and the band origins of a banded page).
#pragma once

#include <functional>
#include <memory>

#include "platform/unidrv/ddi.h"
#include "platform/unidrv/sim/surface.h"

// The job's output: every DrvWriteSpoolBuf call, in call order.
using SpoolOutput = std::function<void(const BYTE* bytes, DWORD size)>;

struct UnidrvDevice {
  explicit UnidrvDevice(SpoolOutput spool);
  UnidrvDevice(const UnidrvDevice&) = delete;
  UnidrvDevice& operator=(const UnidrvDevice&) = delete;

  DEVOBJ devobj{};
  DRVPROCS procs{};
  SpoolOutput spool;
  BandPlan plan;
  std::unique_ptr<BandSurface> surface;
  size_t band = 0;  // the band being drawn
};

// Unidrv's spool write, for DRVPROCS and the driver services alike: the
// bytes go to the device's output; the count written, 0 without a device.
DWORD SpoolToDevice(PDEVOBJ pdevobj, PVOID pBuffer, DWORD cbSize);

// The device behind a device object that a UnidrvDevice made.
UnidrvDevice* UnidrvDeviceOf(PDEVOBJ pdevobj);

// The table of Unidrv's functions that the host hands to EnablePDEV.
DRVENABLEDATA UnidrvEnableData();

// Unidrv's function for a DDI index, or none.
PFN UnidrvFunction(ULONG iFunc);
