// A page held as a raster (a rendered PDF page in memory, or a PNM file's
// pixels read as they are drawn), placed at the top-left of the printable
// page, cropped to it, white elsewhere.
#pragma once

#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "common/shared_work.h"
#include "platform/unidrv/sim/print_job.h"
#include "tools/print-document/input_file.h"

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
  // Where pixels is empty: the rows are read from this file, from
  // fileOffset on, as they are drawn.
  std::shared_ptr<const InputFile> file = nullptr;
  size_t fileOffset = 0;
  // The same pixels where they may be written over once drawn (a rendered
  // page's own memory; not a file's pixels read in place).
  BYTE* writable = nullptr;
};

// Bytes a row of a raster of this format and width takes, unpadded.
size_t RasterRowBytes(RasterFormat format, LONG width);

class RasterPage final : public PageSource {
 public:
  // drawers, when given, share the rows of each area drawn: a band of a
  // page that must be copied is several megabytes. Single rows may be
  // drawn from several threads at once.
  explicit RasterPage(Raster raster, SharedWork* drawers = nullptr) : raster_(std::move(raster)), drawers_(drawers) {}
  void Draw(const RECTL& area, BYTE* rows, LONG stride) override;
  BYTE* Rows(const RECTL& area, LONG stride) override;

  // Why rows of the file could not be read (they were drawn white), or
  // empty.
  std::string ReadError() const;

 private:
  // rowBytes of scratch a row, for rows read from the file that are not
  // drawn straight into place.
  void DrawRows(const RECTL& area, BYTE* rows, LONG stride, BYTE* scratch, size_t rowBytes);
  // count pixels of row y from column x0 on onto out; false when they
  // cannot be read.
  bool DrawRow(LONG y, LONG x0, LONG count, BYTE* out, BYTE* scratch);

  Raster raster_;
  SharedWork* drawers_;
  std::vector<BYTE> scratch_;
  mutable std::mutex failed_;
  std::string readError_;
};
