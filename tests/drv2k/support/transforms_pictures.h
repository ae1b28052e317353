// Small one-bit pictures for the page transform tests, written as text rows:
// '#' is bit 1 and '.' bit 0, whatever colour the convention gives them.
// Each picture's buffer holds exactly its rows, so that the sanitizer build
// reports any transform that reads or writes past it.
#pragma once

#include <string>
#include <vector>

#include "drv2k/page/transforms_bits.h"

struct Picture {
  int width = 0;
  int height = 0;
  int rowLength = 0;
  std::vector<BYTE> bits;

  // Every bit, the padding included, set to bit.
  static Picture Uniform(int width, int height, bool bit) {
    Picture p;
    p.width = width;
    p.height = height;
    p.rowLength = static_cast<int>(PaddedRowLength(width));
    p.bits.assign(static_cast<size_t>(p.rowLength) * static_cast<size_t>(height > 0 ? height : 0), bit ? 0xFF : 0x00);
    return p;
  }

  // Garbage in every byte: a transform that builds a page must overwrite it all.
  static Picture Scribbled(int width, int height) {
    Picture p = Uniform(width, height, false);
    for (size_t i = 0; i < p.bits.size(); ++i) p.bits[i] = static_cast<BYTE>(0x5A ^ (i * 37));
    return p;
  }

  static Picture FromRows(const std::vector<std::string>& rows, bool paddingBit) {
    Picture p = Uniform(rows.empty() ? 0 : static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), paddingBit);
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) PutPixel(p.Row(y), x, rows[y][x] == '#');
    return p;
  }

  BYTE* Row(int y) { return bits.data() + static_cast<size_t>(y) * rowLength; }
  const BYTE* Row(int y) const { return bits.data() + static_cast<size_t>(y) * rowLength; }

  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
      std::string text;
      for (int x = 0; x < width; ++x) text += GetPixel(Row(y), x) ? '#' : '.';
      rows.push_back(text);
    }
    return rows;
  }

  bool PaddingIs(bool bit) const {
    for (int y = 0; y < height; ++y)
      for (int x = width; x < rowLength * 8; ++x)
        if (GetPixel(Row(y), x) != bit) return false;
    return true;
  }

  bool AllPixelsAre(bool bit) const {
    for (const std::string& row : Rows())
      if (row.find(bit ? '.' : '#') != std::string::npos) return false;
    return true;
  }
};
