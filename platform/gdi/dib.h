// Bitmaps to draw on: DIB sections, bitmap resources, and stretched copies
// between contexts.
#pragma once

#include "platform/gdi/bitmap.h"
#include "platform/gdi/objects.h"

constexpr UINT DIB_RGB_COLORS = 0;
constexpr DWORD SRCCOPY = 0x00CC0020;

// A bitmap whose pixels the caller reaches through *bits: 24 bits per pixel
// (blue, green, red), rows padded to 4 bytes, bottom row first for a positive
// height, top row first for a negative one; cleared to black. Section and
// offset must be null and 0.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset);

inline LPCWSTR MAKEINTRESOURCEW(UINT id) {
  return reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(id)));
}
// A bitmap resource of the module by number (MAKEINTRESOURCEW); null with
// ERROR_RESOURCE_NAME_NOT_FOUND when the module has none of that number.
HBITMAP LoadBitmapW(HINSTANCE module, LPCWSTR name);

// Copies the source rectangle onto the destination rectangle, each
// destination pixel taking the source pixel under its centre. Only SRCCOPY
// and positive sizes.
BOOL StretchBlt(HDC dest, int xDest, int yDest, int wDest, int hDest, HDC src, int xSrc, int ySrc, int wSrc, int hSrc,
                DWORD rop);
