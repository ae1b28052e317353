// The fixed-pattern replacement: ten hatched blocks at fixed places of a
// large page are thinned when all of them are there as expected.
#pragma once

#include "drv2k/page/transforms_bits.h"
#include "platform/win/types.h"

// Checks the blocks in order and thins each one that matches; the first
// block that does not match leaves itself and every later block as it is,
// while the blocks before it stay thinned. Pages narrower than 4700 pixels
// or lower than 6500 rows are left alone. The blocks are addressed with a
// fixed row length of 596 bytes whatever the page's own (a page of that
// size always holds them); rows count from the first row in memory. In the
// unbanded convention every pattern byte is complemented.
void Image_ReplacePattern(BYTE* page, int width, int height, PixelConvention convention);
