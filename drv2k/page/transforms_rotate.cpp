/*
 * Turns and mirrors one-bit pages pixel by pixel. The turns into another buffer share one loop:
 * each works out how much of the source fits, then supplies a rule that maps a source pixel to its
 * destination row and column. The in-place half turn is built from the two mirrors instead,
 * swapping rows and then reversing each one. The convention affects only the white fill, never
 * where a pixel goes.
 */
#include "drv2k/page/transforms_rotate.h"

#include <algorithm>
#include <utility>

namespace {

// The area that is read, already clipped on both sides: place must map every x below columns and y
// below rows inside the destination, as Turn checks no bounds.
struct TurnGeometry {
  const BYTE* source;
  size_t sourceRowLength;
  BYTE* destination;
  size_t destinationRowLength;
  int columns;  // source pixels read from each row
  int rows;     // source rows read
};

// Fills the destination white, then moves every source pixel of the turned
// area to place(x, y) = {destination row, destination column}.
template <typename Place>
void Turn(const TurnGeometry& turn, int destinationHeight, PixelConvention convention, Place place) {
  // The fill comes before any pixel is read, so source and destination must be separate buffers.
  FillWhite(turn.destination, destinationHeight, turn.destinationRowLength, convention);
  for (int y = 0; y < turn.rows; ++y) {
    const BYTE* row = RowAt(turn.source, y, turn.sourceRowLength);
    for (int x = 0; x < turn.columns; ++x) {
      // place returns the row first and the column second, the reverse of its own (x, y)
      // arguments.
      const auto [toRow, toX] = place(x, y);
      PutPixel(RowAt(turn.destination, toRow, turn.destinationRowLength), toX, GetPixel(row, x));
    }
  }
}

// Checked before the row length is converted to size_t, where a negative value would become a huge
// one. An unusable destination is left untouched.
bool HasRows(int height, int rowLength) { return height > 0 && rowLength > 0; }

// A quarter turn reads min(sourceWidth, destinationHeight) pixels of each of
// min(sourceHeight, destinationWidth) rows.
TurnGeometry QuarterTurn(const BYTE* source, int sourceWidth, int sourceHeight, int sourceRowLength, BYTE* destination,
                         int destinationWidth, int destinationHeight, int destinationRowLength) {
  // The limits are crossed because a source column becomes a destination row. A 10 x 6 source on a
  // page 4 wide and 8 high gives 8 columns and 4 rows; the source's last columns and rows are
  // dropped. A source without pixels leaves both loops idle and the page white.
  return {source,
          static_cast<size_t>(sourceRowLength),
          destination,
          static_cast<size_t>(destinationRowLength),
          std::min(UsableWidth(sourceWidth, sourceRowLength), destinationHeight),
          std::min(sourceHeight, UsableWidth(destinationWidth, destinationRowLength))};
}

void MirrorRow(BYTE* row, int width) {
  for (int left = 0, right = width - 1; left < right; ++left, --right) {
    // The left pixel is saved because the first write overwrites it. With width 5, pixels 0 and 4
    // and pixels 1 and 3 change places while pixel 2 stays; widths of 0 and 1 change nothing.
    const bool leftPixel = GetPixel(row, left);
    PutPixel(row, left, GetPixel(row, right));
    PutPixel(row, right, leftPixel);
  }
}

void TurnHalfInPlace(BYTE* bits, int width, int rows, PixelConvention convention) {
  if (width <= 0 || rows <= 0) return;
  const size_t rowLength = PaddedRowLength(width);
  Image_VMirror(bits, width, rows);
  // Every row is visited, including the middle one of an odd count, which the row swap leaves in
  // place but which still has to be reversed.
  for (int y = 0; y < rows; ++y) {
    BYTE* row = RowAt(bits, y, rowLength);
    MirrorRow(row, width);
    // Neither mirror clears the padding: the row swap carries it along and MirrorRow skips it, so
    // it is whitened here.
    WhitenRowPadding(row, width, rowLength, convention);
  }
}

}  // namespace

void Rotate_090_do(const BYTE* source, int sourceWidth, int sourceHeight, int sourceRowLength, BYTE* destination,
                   int destinationWidth, int destinationHeight, int destinationRowLength, PixelConvention convention) {
  if (!HasRows(destinationHeight, destinationRowLength)) return;
  const TurnGeometry turn = QuarterTurn(source, sourceWidth, sourceHeight, sourceRowLength, destination,
                                        destinationWidth, destinationHeight, destinationRowLength);
  // In a 3 x 2 source, pixel (0, 0) goes to row 0, column 1 and pixel (2, 1) to row 2, column 0.
  // Counting back from the rows read, not the destination's width, keeps the result against column
  // 0 on a wider page.
  Turn(turn, destinationHeight, convention, [&](int x, int y) { return std::pair{x, turn.rows - 1 - y}; });
}

void Rotate_270_do(const BYTE* source, int sourceWidth, int sourceHeight, int sourceRowLength, BYTE* destination,
                   int destinationWidth, int destinationHeight, int destinationRowLength, PixelConvention convention) {
  if (!HasRows(destinationHeight, destinationRowLength)) return;
  const TurnGeometry turn = QuarterTurn(source, sourceWidth, sourceHeight, sourceRowLength, destination,
                                        destinationWidth, destinationHeight, destinationRowLength);
  // In a 3 x 2 source, pixel (0, 0) goes to row 2, column 0 and pixel (2, 1) to row 0, column 1.
  // Spare destination rows stay white after the turned area.
  Turn(turn, destinationHeight, convention, [&](int x, int y) { return std::pair{turn.columns - 1 - x, y}; });
}

void Rotate_180_do(const BYTE* source, int sourceWidth, int sourceHeight, int sourceRowLength, BYTE* destination,
                   int destinationWidth, int destinationHeight, int destinationRowLength, PixelConvention convention) {
  if (!HasRows(destinationHeight, destinationRowLength)) return;
  // A half turn keeps the axes, so width is limited by width and height by height.
  const TurnGeometry turn{source,
                          static_cast<size_t>(sourceRowLength),
                          destination,
                          static_cast<size_t>(destinationRowLength),
                          std::min(UsableWidth(sourceWidth, sourceRowLength),
                                   UsableWidth(destinationWidth, destinationRowLength)),
                          std::min(sourceHeight, destinationHeight)};
  // The turned area fills the destination's first rows and columns: from a 3 x 2 source, pixel (0,
  // 0) goes to row 1, column 2, however large the page is.
  Turn(turn, destinationHeight, convention,
       [&](int x, int y) { return std::pair{turn.rows - 1 - y, turn.columns - 1 - x}; });
}

void Image_HMirror(BYTE* bits, int width, int rowLength, int rows) {
  if (rowLength <= 0) return;
  // A width larger than the row is cut, so the mirror axis is then the middle of the row's own
  // bits.
  const int usable = UsableWidth(width, rowLength);
  for (int y = 0; y < rows; ++y) MirrorRow(RowAt(bits, y, static_cast<size_t>(rowLength)), usable);
}

void Image_VMirror(BYTE* bits, int width, int rows) {
  const size_t rowLength = PaddedRowLength(width);
  // Stopping when the two indices meet leaves an odd middle row alone and keeps the swapped ranges
  // from overlapping.
  for (int top = 0, bottom = rows - 1; top < bottom; ++top, --bottom)
    std::swap_ranges(RowAt(bits, top, rowLength), RowAt(bits, top, rowLength) + rowLength,
                     RowAt(bits, bottom, rowLength));
}

void Image_head2back_Color(BYTE* bits, int width, int rows) {
  TurnHalfInPlace(bits, width, rows, PixelConvention::Banded);
}

void Image_head2back(BYTE* bits, int width, int rows) { TurnHalfInPlace(bits, width, rows, PixelConvention::Unbanded); }
