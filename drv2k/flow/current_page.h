// The per-page settings of the render plug-in: the page's paper, zoom and
// N-up values, and the page's section of the settings file.
#pragma once

#include "common/oemdev.h"
#include "platform/unidrv/ddi.h"
#include "platform/unidrv/devmode.h"
#include "platform/win/types.h"

// Writes [JobInfo] for the page, and [LetterHead] and [WaterMark] while those
// overlays are on. The record is not changed. TRUE.
BOOL SetCurrentPage(SURFOBJ* pso, DEVMODEW* publicDM, const OEMDEV& oemdev);

// Settles the page's values in the job's record of the surface's device: the
// once-per-job turn of a two- or six-up landscape job, the forced zoom of an
// oversize paper and the zoom paper. Every page goes out one per sheet, so
// layout becomes 0 and the N-up count 1. FALSE when the surface has no
// device, public DEVMODE or record.
BOOL GetCurrentPage(SURFOBJ* pso, int* paperIndex, int* zoomPaperIndex, int* layout, int* nupCount);
