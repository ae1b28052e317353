// Rectangles: filling and framing with a brush, and growing a rectangle.
#pragma once

#include "platform/gdi/objects.h"

// Fills left..right-1 × top..bottom-1.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
// One pixel wide, inside the rectangle.
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL InflateRect(RECT* rect, int dx, int dy);
