// Drawing objects (brushes, fonts, bitmaps) and their handles.
#pragma once

#include "platform/win/types.h"

using HGDIOBJ = void*;
struct HDC__;
using HDC = HDC__*;
struct HBITMAP__;
using HBITMAP = HBITMAP__*;
struct HBRUSH__;
using HBRUSH = HBRUSH__*;
struct HFONT__;
using HFONT = HFONT__*;

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_GUI_FONT = 17;

constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// Brush styles.
constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;

struct LOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  ULONG_PTR lbHatch;
};

HGDIOBJ GetStockObject(int i);
HBRUSH CreateSolidBrush(COLORREF color);
// Stock objects stay; an object still selected into a device context lives
// on there until the context lets it go.
BOOL DeleteObject(HGDIOBJ object);
// Selects a font, brush or bitmap (memory contexts only) and answers the
// object of that kind it replaces; null on failure.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Fills a BITMAP for a bitmap, a LOGFONTW for a font or a LOGBRUSH for a
// brush; with a null buffer
// answers the size needed. 0 on failure.
int GetObjectW(HANDLE object, int size, LPVOID buffer);
