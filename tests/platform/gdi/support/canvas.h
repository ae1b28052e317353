// A memory context drawing on a white 24-bit DIB section, and what the tests
// read back from its pixels.
#pragma once

#include <vector>

#include "platform/gdi/dc.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/font.h"

class Canvas {
 public:
  Canvas(LONG width, LONG height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC Dc() const { return dc_; }
  LONG Width() const { return width_; }
  LONG Height() const { return height_; }
  BYTE* Bits() const { return static_cast<BYTE*>(bits_); }
  // Pixel (x, y) counted from the top row.
  COLORREF At(LONG x, LONG y) const;
  void Fill(COLORREF color);

  // Selects a new font of the record (deleting the one selected before).
  void UseFont(const LOGFONTW& font);

 private:
  LONG width_, height_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ oldBitmap_;
  HFONT font_ = nullptr;
  HGDIOBJ oldFont_ = nullptr;
  void* bits_ = nullptr;
};

// The smallest box holding every pixel that is not `background`; right and
// bottom exclusive; empty (all 0) when there is none.
RECT InkBox(const Canvas& canvas, COLORREF background = RGB(255, 255, 255));
int InkCount(const Canvas& canvas, COLORREF background = RGB(255, 255, 255));
// Pieces of ink touching side by side (4-connected) count as one.
int InkComponents(const Canvas& canvas, COLORREF background = RGB(255, 255, 255));
// Every pixel, top row first.
std::vector<COLORREF> Snapshot(const Canvas& canvas);

LOGFONTW MakeFont(const char16_t* face, LONG height, LONG width = 0, LONG escapement = 0, LONG weight = FW_NORMAL);
