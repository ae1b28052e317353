/*
 * Fills, pads and copies rows of one-bit pixels for the page transforms. The callers choose the
 * rows and clip the ranges; nothing here checks a buffer's end.
 */
#include "drv2k/page/transforms_bits.h"

#include <cstring>

void FillWhite(BYTE* bits, int rows, size_t rowLength, PixelConvention convention) {
  if (rows <= 0 || rowLength == 0) return;
  std::memset(bits, WhiteByte(convention), static_cast<size_t>(rows) * rowLength);
}

void WhitenRowPadding(BYTE* row, int width, size_t rowLength, PixelConvention convention) {
  const size_t firstPaddingByte = static_cast<size_t>(width < 0 ? 0 : width) / 8;
  if (firstPaddingByte >= rowLength) return;
  const int usedBits = width & 7;
  if (usedBits != 0) {
    // For width 13 and 4 bytes a row, byte 1 holds 5 pixels, so the mask is 0x07 and only its low
    // three bits change; bytes 2 and 3 are then filled whole.
    const BYTE paddingMask = static_cast<BYTE>(0xFF >> usedBits);
    BYTE& shared = row[firstPaddingByte];
    shared = WhiteBit(convention) ? static_cast<BYTE>(shared | paddingMask) : static_cast<BYTE>(shared & ~paddingMask);
  }
  const size_t wholeBytes = firstPaddingByte + (usedBits != 0 ? 1 : 0);
  if (wholeBytes < rowLength) std::memset(row + wholeBytes, WhiteByte(convention), rowLength - wholeBytes);
}

void CopyPixels(const BYTE* sourceRow, int sourceX, BYTE* destinationRow, int destinationX, int count) {
  if (count <= 0) return;
  // When both positions start on a byte, whole bytes are copied and at most 7 pixels remain for
  // the loop: 19 pixels are 2 bytes and 3 pixels. Otherwise every pixel goes through the loop.
  if ((sourceX & 7) == 0 && (destinationX & 7) == 0) {
    const int wholeBytes = count / 8;
    std::memcpy(destinationRow + destinationX / 8, sourceRow + sourceX / 8, static_cast<size_t>(wholeBytes));
    sourceX += wholeBytes * 8;
    destinationX += wholeBytes * 8;
    count -= wholeBytes * 8;
  }
  for (int i = 0; i < count; ++i) PutPixel(destinationRow, destinationX + i, GetPixel(sourceRow, sourceX + i));
}
