// Zooming a one-bit page onto another: nearest-neighbour stepping, where
// reducing AND-merges the source pixels that fall into one output pixel (the
// bit value 1 survives only where every merged pixel has it).
//
// Sizes: widths in pixels, heights in rows, row lengths in bytes, ratios in
// percent. The source holds sourceHeight rows of sourceRowLength bytes and
// the destination pageHeight rows of destinationRowLength bytes; widths that
// their rows cannot hold are cut to the row. Only source pixels inside the
// source width are read, and every destination bit that no zoomed pixel
// lands on, the row padding included, comes out white.
#pragma once

#include "drv2k/page/transforms_bits.h"

// Where the zoomed picture goes on the destination page and how large it may
// be; the zoom stops earlier where the source runs out.
struct ZoomPlacement {
  int zoomedWidth;
  int zoomedHeight;
  int xRatio;
  int yRatio;
  int firstX;    // destination pixel of the first zoomed column
  int firstRow;  // destination row of the first zoomed row
};

// Zooms the source onto the whole destination page at the given placement.
void ZoomOntoPage(const BYTE* source, int sourceWidth, int sourceHeight, int sourceRowLength, BYTE* destination,
                  int pageWidth, int pageHeight, int destinationRowLength, const ZoomPlacement& placement,
                  PixelConvention convention);

// The banded page path's zoom (bit 1 = black, top row first). The zoomed
// width is taken down to whole bytes. Centred, the picture sits in the middle
// of the page, on a byte boundary; otherwise at the top, at the left when
// enlarging and against the right edge of the page width when reducing (the
// banded path zooms a mirrored page and mirrors it back).
void Zooming_Page_Banded(const BYTE* source, int sourceWidth, int sourceHeight, int sourceRowLength,
                         BYTE* destination, int zoomedWidth, int zoomedHeight, int destinationRowLength,
                         int pageWidth, int pageHeight, int xRatio, int yRatio, BOOL centre);

// The unbanded page path's zoom (bit 1 = white, bottom row first). Centred,
// the picture sits in the middle of the page, on a byte boundary; otherwise at
// the left and at the top of the page, which is the end of the buffer.
void Zooming_Page_Unbanded(const BYTE* source, int sourceWidth, int sourceHeight, int sourceRowLength,
                           BYTE* destination, int zoomedWidth, int zoomedHeight, int destinationRowLength,
                           int pageWidth, int pageHeight, int xRatio, int yRatio, BOOL centre);
