// The tone curve that lightens the watermark colour by its brightness, for
// the bitmap files and the dialog's preview alike.
#pragma once

#include "platform/win/types.h"

// Builds a 256-entry curve that maps a flat histogram onto a two-segment
// target histogram, tilted by slope and bent by shift, and maps the first
// count bytes of table through it in place.
void MakeToneTable(BYTE* table, WORD count, SHORT shift, SHORT slope);

// The colour a watermark of this brightness is drawn in: each of red, green
// and blue through the curve of slope 100 - intensity; at 100 or above the
// colour itself.
COLORREF WaterMarkToneColor(COLORREF color, SHORT intensity);
