// Toner saving: a fixed mask keeps a quarter of the black pixels of a solid
// area, those of every other row and every other column.
#pragma once

#include "drv2k/page/transforms_bits.h"

// The one mask the printer's settings offer.
constexpr int TONER_SAVE_MODE_75 = 75;

// Mode 75: the rows in memory order take the masks 0xAA, 0x00, 0xAA, ...;
// in every byte holding pixels of a row, the pixels outside the mask turn
// white. The padding bits of a row can only turn white. Other modes leave
// the page unchanged.
void TonerSaveMode(int mode, int width, int rows, int rowLength, BYTE* bits, PixelConvention convention);
