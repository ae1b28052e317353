// One-bit page buffers as the page transforms see them: rows padded to 32
// bits, the leftmost pixel in the most significant bit of the row's first
// byte. The transforms work on bits, not colours; the convention of the
// calling page path says which bit value is white and which memory row is
// the top of the page.
//
// Padding: the bits of a row beyond its width are never read as pixels and
// no pixel is ever moved into them. Transforms that build a page anew and the
// in-place half turns write white padding; the in-place mirrors keep the
// padding bits where they are, and toner saving can only turn them white.
#pragma once

#include <cstddef>

#include "platform/win/types.h"

enum class PixelConvention {
  Banded,    // bit 1 = black, first row in memory = top of the page
  Unbanded,  // bit 1 = white, first row in memory = bottom of the page
};

constexpr bool WhiteBit(PixelConvention convention) { return convention == PixelConvention::Unbanded; }
constexpr BYTE WhiteByte(PixelConvention convention) { return WhiteBit(convention) ? 0xFF : 0x00; }

// Row length in bytes of a row of the given width, padded to 32 bits.
constexpr size_t PaddedRowLength(int width) { return width > 0 ? (static_cast<size_t>(width) + 31) / 32 * 4 : 0; }

// The pixels of a row that its row length can hold: a width larger than the
// row (or negative) is cut, so that no transform reads or writes past a row.
constexpr int UsableWidth(int width, int rowLength) {
  if (width <= 0 || rowLength <= 0) return 0;
  return width < rowLength * 8 ? width : rowLength * 8;
}

inline bool GetPixel(const BYTE* row, int x) { return (row[x >> 3] & (0x80 >> (x & 7))) != 0; }

inline void PutPixel(BYTE* row, int x, bool bit) {
  const BYTE mask = static_cast<BYTE>(0x80 >> (x & 7));
  row[x >> 3] = bit ? static_cast<BYTE>(row[x >> 3] | mask) : static_cast<BYTE>(row[x >> 3] & ~mask);
}

// Start of row y of a buffer with the given row length.
inline const BYTE* RowAt(const BYTE* bits, int y, size_t rowLength) { return bits + static_cast<size_t>(y) * rowLength; }
inline BYTE* RowAt(BYTE* bits, int y, size_t rowLength) { return bits + static_cast<size_t>(y) * rowLength; }

// rows x rowLength bytes of white.
void FillWhite(BYTE* bits, int rows, size_t rowLength, PixelConvention convention);

// Pixels width .. rowLength x 8 - 1 of a row := white.
void WhitenRowPadding(BYTE* row, int width, size_t rowLength, PixelConvention convention);

// count pixels from source pixel sourceX on to destination pixel destinationX on.
void CopyPixels(const BYTE* sourceRow, int sourceX, BYTE* destinationRow, int destinationX, int count);
