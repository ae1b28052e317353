/*
 * Lays a page unscaled onto a white page of another size, by clipping the copied area and moving
 * it row by row.
 */
#include "drv2k/page/transforms_place.h"

#include <algorithm>

void Zooming_Page_100(const BYTE* source, int sourceWidth, int sourceHeight, int sourceRowLength,
                      BYTE* destination, int destinationWidth, int destinationHeight, int destinationRowLength,
                      BOOL centre, PixelConvention convention) {
  if (destinationHeight <= 0 || destinationRowLength <= 0) return;
  const size_t destinationStride = static_cast<size_t>(destinationRowLength);
  // The whole destination is whitened first, because the copy below writes only the pixels it
  // brings.
  FillWhite(destination, destinationHeight, destinationStride, convention);
  const int width = UsableWidth(sourceWidth, sourceRowLength);
  const int pageWidth = UsableWidth(destinationWidth, destinationRowLength);
  // Dividing by 16 and multiplying by 8 rounds half the gap down to whole bytes, which keeps
  // CopyPixels on its byte path: 60 pixels on 100 start at 16, not 20.
  const int firstX = centre && width < pageWidth ? (pageWidth - width) / 16 * 8 : 0;
  const int firstRow = centre && sourceHeight < destinationHeight ? (destinationHeight - sourceHeight) / 2 : 0;
  const int copied = std::min(width, pageWidth - firstX);
  const int rows = std::min(sourceHeight, destinationHeight - firstRow);
  for (int y = 0; y < rows; ++y)
    CopyPixels(RowAt(source, y, static_cast<size_t>(sourceRowLength)), 0,
               RowAt(destination, firstRow + y, destinationStride), firstX, copied);
}
