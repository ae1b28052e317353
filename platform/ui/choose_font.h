// The font chooser common dialog: the user (the UI host) picks a face, style,
// size and colour, starting from the caller's LOGFONTW.
#pragma once

#include "platform/gdi/font.h"

using LPCFHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

struct CHOOSEFONTW {
  DWORD lStructSize;
  HWND hwndOwner;
  HDC hDC;
  LPLOGFONTW lpLogFont;
  INT iPointSize;  // tenths of a point
  DWORD Flags;
  COLORREF rgbColors;
  LPARAM lCustData;
  LPCFHOOKPROC lpfnHook;
  LPCWSTR lpTemplateName;
  HINSTANCE hInstance;
  LPWSTR lpszStyle;
  WORD nFontType;
  WORD alignment;
  INT nSizeMin;
  INT nSizeMax;
};
using LPCHOOSEFONTW = CHOOSEFONTW*;

constexpr DWORD CF_SCREENFONTS = 0x00000001;
constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x00000040;
constexpr DWORD CF_EFFECTS = 0x00000100;

// TRUE when the user chose: *lpLogFont, iPointSize and, with CF_EFFECTS,
// rgbColors hold the choice. FALSE when cancelled or the record is unusable
// (wrong size, no LOGFONTW); the record is then unchanged.
BOOL ChooseFontW(LPCHOOSEFONTW request);
