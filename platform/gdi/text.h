// Text output with the context's font, colours, background mode and
// alignment.
#pragma once

#include "platform/gdi/objects.h"

// Draws the first `count` UTF-16 units of `text`, placed by the context's
// alignment at (x, y) and turned by the font's escapement.
BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int count);
