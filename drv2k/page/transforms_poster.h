// Poster printing: one page cut into 2 or 4 tiles, each tile zoomed onto a
// whole page of its own.
#pragma once

#include "drv2k/page/transforms_bits.h"

// A tile's part of the source page: its first pixel (a multiple of 8), first
// row in memory and size.
struct PosterTile {
  int firstX;
  int firstRow;
  int width;
  int height;

  bool operator==(const PosterTile&) const = default;
};

// The part of a sourceWidth x sourceHeight page that tile number tile
// (1-based) of a poster with tileCount tiles covers. The left part is the
// first half of the width taken up to whole bytes, the right part the rest.
// With 2 tiles (the source is the page already turned a quarter) each part
// takes all rows; landscape pages print the left part first, portrait pages
// the right. With 4 tiles each part is cut into an upper and a lower half
// (the upper half gets the odd row), in the order upper right, lower right,
// upper left, lower left on landscape pages and upper left, upper right,
// lower left, lower right on portrait pages; which memory rows are upper
// follows the convention. False for a tile count other than 2 or 4 and for a
// tile number outside 1..tileCount.
bool GetPosterTile(int sourceWidth, int sourceHeight, int tile, int tileCount, bool landscape,
                   PixelConvention convention, PosterTile& part);

// Zooms tile number tile of the source (sourceRowLength bytes a row) onto the
// whole destination page (destinationWidth x destinationHeight,
// destinationRowLength bytes a row), stretched to the page in each
// direction. A tile without pixels gives a white page. FALSE, with a debug
// line for an undefined tile count, when GetPosterTile knows no such tile;
// the destination is then untouched.
BOOL PosterImage(const BYTE* source, int sourceWidth, int sourceHeight, int sourceRowLength, BYTE* destination,
                 int destinationWidth, int destinationHeight, int destinationRowLength, int tile, int tileCount,
                 bool landscape, PixelConvention convention);
