// The pixel memory of a bitmap (inside the facet only): 24 bits per pixel in
// blue, green, red order, rows padded to 4 bytes, stored bottom row first
// unless the bitmap is top-down.
#pragma once

#include <cstdlib>
#include <memory>

#include "platform/win/types.h"

struct FreeDeleter {
  void operator()(BYTE* p) const { std::free(p); }
};

class Pixels {
 public:
  // Cleared to black; empty (no memory) when the size is not positive or too
  // large to allocate.
  Pixels(LONG width, LONG height, bool bottomUp);

  bool Empty() const { return !memory_; }
  LONG Width() const { return width_; }
  LONG Height() const { return height_; }
  LONG Stride() const { return stride_; }
  BYTE* Memory() const { return memory_.get(); }
  // Row y counted from the top of the picture.
  BYTE* Row(LONG y) const;

  COLORREF At(LONG x, LONG y) const;
  void Set(LONG x, LONG y, COLORREF color);
  // Mixes the colour over the pixel by coverage 0..255.
  void Blend(LONG x, LONG y, COLORREF color, unsigned coverage);
  // Fills the part of left..right-1 × top..bottom-1 that lies on the picture.
  void Fill(RECT area, COLORREF color);

 private:
  LONG width_ = 0;
  LONG height_ = 0;
  LONG stride_ = 0;
  bool bottomUp_ = true;
  std::unique_ptr<BYTE, FreeDeleter> memory_;
};

// Rows of 24-bit pixels padded to 4 bytes.
constexpr LONG RowBytes24(LONG width) { return ((width * 3) + 3) & ~3; }
