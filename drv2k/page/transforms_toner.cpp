/*
 * Whitens part of a one-bit page in place, row by row.
 */
#include "drv2k/page/transforms_toner.h"

void TonerSaveMode(int mode, int width, int rows, int rowLength, BYTE* bits, PixelConvention convention) {
  if (mode != TONER_SAVE_MODE_75 || rowLength <= 0) return;
  const int pixelBytes = (UsableWidth(width, rowLength) + 7) / 8;
  for (int y = 0; y < rows; ++y) {
    // With black as 1, solid 0xFF becomes 0xAA, then 0x00; with white as 1, solid 0x00 becomes
    // 0x55, then 0xFF.
    const BYTE keep = y % 2 == 0 ? 0xAA : 0x00;
    BYTE* row = RowAt(bits, y, static_cast<size_t>(rowLength));
    for (int i = 0; i < pixelBytes; ++i)
      row[i] = WhiteBit(convention) ? static_cast<BYTE>(row[i] | ~keep) : static_cast<BYTE>(row[i] & keep);
  }
}
