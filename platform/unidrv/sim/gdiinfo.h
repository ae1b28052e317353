// The device capabilities Unidrv reports for a page before a rendering
// plug-in adjusts them, and the printable page they describe.
#pragma once

#include "platform/gdi/devmode.h"
#include "platform/unidrv/ddi.h"
#include "platform/win/types.h"

// The printable length in dots of a paper side given in 0.1 mm: the side at
// the resolution, rounded down to a multiple of 32 dots (A4 at 600 dpi:
// 4960 x 7008).
LONG PrintableDots(LONG tenthsOfMm, LONG dpi);

// The printable page in the page's own orientation: a landscape page is as
// wide as the paper is long.
SIZEL PrintablePage(const DEVMODEW& devmode, LONG dpi);

// The capabilities of a one-bit raster printer for the DEVMODE's paper and
// orientation at dpi, as Unidrv fills them for EnablePDEV.
GDIINFO UnidrvGdiInfo(const DEVMODEW& devmode, LONG dpi);
