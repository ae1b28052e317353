// Decodes one JBIG bi-level image entity (a page's raster) with JBIG-KIT.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// A one-bit image: rows of (width + 7) / 8 bytes, top row first, leftmost
// pixel in the most significant bit, 1 = black (the layout of a binary PBM).
struct BilevelImage {
  unsigned long width = 0;
  unsigned long height = 0;
  std::vector<uint8_t> bits;

  size_t RowBytes() const { return (width + 7) / 8; }
  bool Black(unsigned long x, unsigned long y) const {
    return (bits[y * RowBytes() + x / 8] >> (7 - x % 8)) & 1;
  }
};

struct DecodedJbig {
  bool ok = false;
  std::string error;
  BilevelImage image;
};

struct JbigSize {
  unsigned long width = 0;
  unsigned long height = 0;
};

// The image size the entity's header claims; nothing for fewer bytes than a header.
std::optional<JbigSize> JbigHeaderSize(std::span<const uint8_t> bytes);

// Fails on a malformed or incomplete entity, on more than one plane or
// resolution layer, on a side longer than 32,768 dots and on bytes left over
// after the image.
DecodedJbig DecodeJbig(std::span<const uint8_t> bytes);
