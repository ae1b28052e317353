// The bitmap headers of an unbanded page, kept in memory while the page is
// processed and written in front of its debug pictures.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/win/types.h"

struct PageHeaders {
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER info{};
  DWORD palette[2] = {};  // 0x00RRGGBB
};

// The headers of a one-bit surface of width x height: rows padded to 32
// bits, entry 0 black and entry 1 white.
PageHeaders OneBitSurfaceHeaders(LONG width, LONG height);

// Type "BM", imageBytes of rows after the 62 header bytes, 1 plane of 1
// bit; every other field and the palette 0.
PageHeaders BareOneBitHeaders(LONG width, LONG height, DWORD imageBytes);

// The headers of a 24-bit surface (rows padded to 4 bytes, no palette).
PageHeaders ColourSurfaceHeaders(LONG width, LONG height);

// The 14 + 40 + 8 bytes, field by field.
std::vector<BYTE> EncodePageHeaders(const PageHeaders& headers);

// A debug picture: the header bytes and the rows, in a file made anew.
// Debug pictures are not checked: a picture that cannot be written is left out.
void WritePicture(const std::u16string& path, const PageHeaders& headers, std::span<const BYTE> rows);
