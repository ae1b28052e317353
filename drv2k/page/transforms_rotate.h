// Quarter and half turns of a one-bit page, and its mirrors. Rows are
// counted in memory order; which of them is the top of the page is the
// caller's convention, as is the white bit value.
#pragma once

#include "drv2k/page/transforms_bits.h"

// Turns into another buffer. The source holds sourceHeight rows of
// sourceRowLength bytes, the destination destinationHeight rows of
// destinationRowLength bytes; what does not fit is cut, and every
// destination bit that no source pixel lands on, the row padding included,
// is white. With M = min(sourceHeight, destinationWidth) and
// L = min(sourceWidth, destinationHeight):
// Rotate_090_do: source pixel (x, y) goes to row x, column M - 1 - y.
// Rotate_270_do: source pixel (x, y) goes to row L - 1 - x, column y.
// Rotate_180_do: source pixel (x, y) goes to row min(sourceHeight, destinationHeight) - 1 - y,
//                column min(sourceWidth, destinationWidth) - 1 - x.
void Rotate_090_do(const BYTE* source, int sourceWidth, int sourceHeight, int sourceRowLength, BYTE* destination,
                   int destinationWidth, int destinationHeight, int destinationRowLength, PixelConvention convention);
void Rotate_270_do(const BYTE* source, int sourceWidth, int sourceHeight, int sourceRowLength, BYTE* destination,
                   int destinationWidth, int destinationHeight, int destinationRowLength, PixelConvention convention);
void Rotate_180_do(const BYTE* source, int sourceWidth, int sourceHeight, int sourceRowLength, BYTE* destination,
                   int destinationWidth, int destinationHeight, int destinationRowLength, PixelConvention convention);

// Mirrors every row left to right in place: pixel x takes the old pixel
// width - 1 - x; the padding bits keep their values.
void Image_HMirror(BYTE* bits, int width, int rowLength, int rows);

// Swaps the rows top to bottom in place, each row with its padding; the row
// length is that of the width padded to 32 bits.
void Image_VMirror(BYTE* bits, int width, int rows);

// 180-degree turns in place (row length of the width padded to 32 bits): row
// r takes the old row rows - 1 - r mirrored, and the padding comes out white,
// 0 for the banded page (Image_head2back_Color) and 1 for the unbanded page
// (Image_head2back).
void Image_head2back_Color(BYTE* bits, int width, int rows);
void Image_head2back(BYTE* bits, int width, int rows);
