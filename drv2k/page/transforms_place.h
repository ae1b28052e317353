// Placing a one-bit page unscaled on a page of another size.
#pragma once

#include "drv2k/page/transforms_bits.h"

// Copies the source (sourceWidth x sourceHeight, sourceRowLength bytes a row)
// onto the destination (destinationHeight rows of destinationRowLength bytes)
// without scaling. Centred, a narrower source moves right by whole bytes and
// a lower one down by rows, each by half the difference; otherwise it starts
// at the first pixel of the first row. What does not fit is cut; every other
// destination bit, the row padding included, is white. Only the source's own
// pixels are copied, never its row padding.
void Zooming_Page_100(const BYTE* source, int sourceWidth, int sourceHeight, int sourceRowLength,
                      BYTE* destination, int destinationWidth, int destinationHeight, int destinationRowLength,
                      BOOL centre, PixelConvention convention);
