// The watermark merge: the watermark bitmap that the UI plug-in wrote for
// the page's paper is laid over the one-bit page. The files are one-bit
// pictures of the page's own size, bit 1 = black, in the data folder.
#pragma once

#include <string>

#include "common/oemdev.h"
#include "platform/unidrv/ddi.h"
#include "platform/win/types.h"

// Which road the page takes, which decides the file and how it is laid.
enum class WatermarkShape {
  Banded,             // portrait file; banded page, after its landscape turn
  UnbandedPortrait,   // portrait file; the host's surface of a portrait page
  UnbandedLandscape,  // landscape file; the host's surface of a landscape page
};

// The watermark file's name for the public paper size: "WaterMark", V or H,
// the paper, ".bmp". Papers without files of their own take A4's; Bank paper
// has files of its own only on the unbanded road.
std::u16string WatermarkFileName(SHORT dmPaperSize, WatermarkShape shape);

// The watermark is on and the page is not past the first while it is wanted
// on the first page only.
bool WatermarkDue(const OEMDEV& oemdev);

// Banded page (bit 1 = black, top row first, width x height): the file's
// rows mirrored left to right and ORed in, its first stored row on the top
// row. Always 0; a page whose watermark cannot be read is left as it was.
INT MergeWaterMarkV(SURFOBJ* pso, BYTE* page, int width, int height);

// The host's one-bit surface of a portrait page (bit 1 = white, top row
// first): a black watermark pixel makes the page pixel black, the file's
// first stored row on the surface's first row. False, with the page left as
// it was, when the watermark is due and its file cannot be read whole.
bool MergeWaterMarkPortrait(SURFOBJ* pso, BYTE* page, int width, int height);

// The host's one-bit surface of a landscape page: as the portrait merge, but
// the file's first stored row lands on the surface's last row. A file that
// cannot be read leaves the page as it was.
void MergeWaterMarkH(SURFOBJ* pso, BYTE* page, int width, int height);
