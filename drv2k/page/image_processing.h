// The unbanded page rebuilt at the printable size of its paper: the one-bit
// surface laid onto the paper's printable page, zoom or unscaled placement,
// toner saving, the 180-degree setting and poster tiles; each finished page
// is encoded and sent.
#pragma once

#include <cstddef>
#include <vector>

#include "common/oemdev.h"
#include "drv2k/page/unbanded_bitmap.h"
#include "platform/unidrv/ddi.h"
#include "platform/win/types.h"

// The page being sent and what stays fixed while it is processed.
struct UnbandedPage {
  SURFOBJ* pso = nullptr;
  PDEVOBJ pdevobj = nullptr;
  ULONG capacity = 0;  // the surface's byte count when the page came
  int paper = 0;       // paper index
  int zoomPaper = 0;   // zoom paper index
  bool landscape = false;
  OEMDEV oem;  // the page's record, as settled for the page
  PageHeaders headers;
};

// A one-bit working page: bit 1 = white, first row in memory = the bottom
// of the page.
struct WorkPage {
  std::vector<BYTE> bits;
  int width = 0;
  int height = 0;
  size_t rowLength = 0;

  static WorkPage White(int width, int height);
  BYTE* data() { return bits.data(); }
  int row() const { return static_cast<int>(rowLength); }
};

// The surface's page (surfaceBits, the headers' width and height, top row
// first) on the printable page of the paper: cut or centred on white, and a
// landscape page turned a quarter onto the portrait paper. Papers without a
// printable size of their own keep the surface's size.
WorkPage LoadBitmapImage(const UnbandedPage& page, const BYTE* surfaceBits);

// The size of the page that goes out: the zoom paper's printable page, or
// the surface's size for papers without one.
WorkPage LoadImageDst(const UnbandedPage& page);

// Processes the page and sends it, or each of its tiles as a page of its own
// (tiles 2 or 4, else one page). FALSE, with an error line, when a page
// could not be encoded; pages sent before it stay sent.
BOOL ImageProcessing(UnbandedPage& page, const BYTE* surfaceBits, int tiles);
