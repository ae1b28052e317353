// A page held as a raster in memory (a decoded PNM file or a rendered PDF
// page), placed at the top-left of the printable page, cropped to it, white
// elsewhere.
#pragma once

#include <memory>
#include <span>

#include "common/shared_work.h"
#include "platform/unidrv/sim/print_job.h"

enum class RasterFormat {
  Bits,     // one bit a pixel, 1 = black, leftmost pixel in the high bit (PBM)
  Gray,     // one byte a pixel, 255 = white
  Rgb,      // red, green, blue
};

struct Raster {
  RasterFormat format = RasterFormat::Rgb;
  LONG width = 0;
  LONG height = 0;
  size_t stride = 0;               // bytes a row
  std::span<const BYTE> pixels;    // height rows of stride bytes
  std::shared_ptr<const void> owner;  // keeps pixels alive
  // The same pixels where they may be written over once drawn (a rendered
  // page's own memory; not a file's pixels read in place).
  BYTE* writable = nullptr;
};

// Bytes a row of a raster of this format and width takes, unpadded.
size_t RasterRowBytes(RasterFormat format, LONG width);

class RasterPage final : public PageSource {
 public:
  // drawers, when given, share the rows of each area drawn: a band of a
  // page that must be copied is several megabytes.
  explicit RasterPage(Raster raster, SharedWork* drawers = nullptr) : raster_(std::move(raster)), drawers_(drawers) {}
  void Draw(const RECTL& area, BYTE* rows, LONG stride) override;
  BYTE* Rows(const RECTL& area, LONG stride) override;

 private:
  void DrawRows(const RECTL& area, BYTE* rows, LONG stride) const;

  Raster raster_;
  SharedWork* drawers_;
};
