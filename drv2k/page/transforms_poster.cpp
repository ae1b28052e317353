/*
 * Cuts a page into poster tiles and enlarges one tile per call. The tile count and orientation
 * select a printing order, the tile number selects a part from it, and the part's rectangle is
 * then zoomed over the whole destination. The source is only read, so the same page can serve all
 * its tiles.
 */
#include "drv2k/page/transforms_poster.h"

#include <algorithm>

#include "common/debug_output.h"
#include "drv2k/page/transforms_zoom.h"

namespace {

enum class Side { Left, Right };
enum class Half { Upper, Lower, Whole };

struct TileOrder {
  Side side;
  Half half;
};

constexpr TileOrder kTwoTilesLandscape[] = {{Side::Left, Half::Whole}, {Side::Right, Half::Whole}};
constexpr TileOrder kTwoTilesPortrait[] = {{Side::Right, Half::Whole}, {Side::Left, Half::Whole}};
constexpr TileOrder kFourTilesLandscape[] = {
    {Side::Right, Half::Upper}, {Side::Right, Half::Lower}, {Side::Left, Half::Upper}, {Side::Left, Half::Lower}};
constexpr TileOrder kFourTilesPortrait[] = {
    {Side::Left, Half::Upper}, {Side::Right, Half::Upper}, {Side::Left, Half::Lower}, {Side::Right, Half::Lower}};

// A null result means an undefined tile count; PosterImage asks again to tell that apart from a
// bad tile number, which fails without a debug line.
const TileOrder* TileOrderOf(int tileCount, bool landscape) {
  if (tileCount == 2) return landscape ? kTwoTilesLandscape : kTwoTilesPortrait;
  if (tileCount == 4) return landscape ? kFourTilesLandscape : kFourTilesPortrait;
  return nullptr;
}

// Rows of the upper and lower halves in memory: the lower half is the first
// sourceHeight / 2 rows of a bottom-first page, the last ones of a top-first
// page.
void PlaceHalf(Half half, int sourceHeight, PixelConvention convention, PosterTile& part) {
  part.firstRow = 0;
  part.height = sourceHeight;
  if (half == Half::Whole) return;
  const int lowerRows = sourceHeight / 2;
  const bool lowerFirst = convention == PixelConvention::Unbanded;
  part.height = half == Half::Lower ? lowerRows : sourceHeight - lowerRows;
  // With 7 rows the lower half has 3 and the upper 4. Unbanded, the lower starts at row 0 and the
  // upper at row 3; banded, the upper starts at row 0 and the lower at row 4.
  if ((half == Half::Upper) == lowerFirst) part.firstRow = sourceHeight - part.height;
}

}  // namespace

bool GetPosterTile(int sourceWidth, int sourceHeight, int tile, int tileCount, bool landscape,
                   PixelConvention convention, PosterTile& part) {
  const TileOrder* order = TileOrderOf(tileCount, landscape);
  if (order == nullptr || tile < 1 || tile > tileCount) return false;
  const int width = std::max(sourceWidth, 0);
  // A width of 100 gives 56 pixels on the left and 44 on the right. The cap matters for narrow
  // pages: a width of 4 would round up to 8, so the left part takes all 4 and the right part is
  // empty.
  const int leftWidth = std::min(8 * ((width / 2 + 7) / 8), width);
  const TileOrder& which = order[tile - 1];
  part.firstX = which.side == Side::Left ? 0 : leftWidth;
  part.width = which.side == Side::Left ? leftWidth : width - leftWidth;
  PlaceHalf(which.half, std::max(sourceHeight, 0), convention, part);
  return true;
}

BOOL PosterImage(const BYTE* source, int sourceWidth, int sourceHeight, int sourceRowLength, BYTE* destination,
                 int destinationWidth, int destinationHeight, int destinationRowLength, int tile, int tileCount,
                 bool landscape, PixelConvention convention) {
  PosterTile part{};
  // The width is cut to what a row can hold before it is split, so neither part reaches past the
  // row.
  if (!GetPosterTile(UsableWidth(sourceWidth, sourceRowLength), sourceHeight, tile, tileCount, landscape, convention,
                     part)) {
    if (TileOrderOf(tileCount, landscape) == nullptr)
      DBGMSG(DBG_VERBOSE, DLLTEXT("(PosterImage) not defined poster page \r\n"));
    return FALSE;
  }
  // An empty part must leave here, since the percentages below divide by its width and height.
  if (part.width == 0 || part.height == 0) {
    if (destinationRowLength > 0) FillWhite(destination, destinationHeight, static_cast<size_t>(destinationRowLength), convention);
    return TRUE;
  }
  // The two percentages are independent and rounded down, so a tile may be stretched differently
  // in each direction: 1000 dots from a part of 300 give 333.
  const ZoomPlacement wholePage{destinationWidth, destinationHeight, destinationWidth * 100 / part.width,
                                destinationHeight * 100 / part.height, 0, 0};
  // The start can be given as a byte address because firstX is a multiple of 8 for any part that
  // has pixels. The row length stays that of the full source, so each step lands on the same
  // column of the next row.
  ZoomOntoPage(RowAt(source, part.firstRow, static_cast<size_t>(sourceRowLength)) + part.firstX / 8, part.width,
               part.height, sourceRowLength, destination, destinationWidth, destinationHeight, destinationRowLength,
               wholePage, convention);
  return TRUE;
}
