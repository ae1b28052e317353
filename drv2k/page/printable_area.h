// The printable page of each paper the printer knows, by internal paper
// index, as the unbanded road lays a page out.
#pragma once

#include <optional>

#include "platform/gdi/devmode.h"
#include "platform/win/types.h"

struct PrintableArea {
  WORD width;   // dots at 1200 dpi
  WORD height;  // rows at 1200 dpi
};

// Indices 0 .. 45 of the paper table; 27 on (user forms and custom sizes)
// carry a placeholder that is never used.
extern const PrintableArea PrintableAreaTable[46];

// The paper's printable page at the public DEVMODE's resolutions (width at
// dmPrintQuality, height at dmYResolution). Nothing for the indices without
// a size of their own (27 on), and for a resolution outside 1 .. 1200 dpi:
// those pages keep the surface's size.
std::optional<SIZEL> PrintableAreaAt(int paperIndex, const DEVMODEW& dm);
