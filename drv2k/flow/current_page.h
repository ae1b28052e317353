// The per-page settings of the render plug-in: the page's paper, zoom and
// N-up values, and the page's section of the settings file.
#pragma once

#include "common/oemdev.h"
#include "platform/gdi/devmode.h"
#include "platform/unidrv/ddi.h"
#include "platform/win/types.h"

// Writes [JobInfo] for the page, and [LetterHead] and [WaterMark] while those
// overlays are on. The record is not changed. TRUE.
BOOL SetCurrentPage(SURFOBJ* pso, DEVMODEW* publicDM, const OEMDEV& oemdev);

// A page the printer does not take unzoomed: an oversize paper, or one wider
// or longer than the printer prints.
bool IsOversizePage(const DEVMODEW& dm, int paperIndex);

// The oversize rule: a page that is not zoomed yet and is too large for the
// printer is zoomed onto A4, the zoom paper index 0, in the record.
void ZoomOversizeOntoA4(OEMDEV& record, bool oversize, int& zoomPaperIndex);

// Settles the page's values in the page's record (decoded from the host's
// bytes of the surface's device) and writes it back there, so that later
// pages of the job see them: the once-per-job turn of a two- or six-up
// landscape job, the forced zoom of an oversize paper and the zoom paper.
// Every page goes out one per sheet, so layout becomes 0 and the N-up count
// 1. FALSE, with nothing changed, when the surface has no device, public
// DEVMODE or record.
BOOL GetCurrentPage(SURFOBJ* pso, OEMDEV& record, int* paperIndex, int* zoomPaperIndex, int* layout, int* nupCount);
