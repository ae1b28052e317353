#include "drv2k/page/transforms_zoom.h"

#include <algorithm>
#include <cstdint>

namespace {

// Which source indices (pixels of a row, or rows) make up each output index
// along one axis. A source index k spans [k x ratio, (k + 1) x ratio) and an
// output index l spans [l x 100, (l + 1) x 100), in hundredths of an output
// pixel. Up to 100 % every source index belongs to the output index in which
// it ends, so 100 % copies and 50 % merges the pairs 2i and 2i + 1. Above
// 100 % a source index is repeated until it ends before the end of the
// output index just produced, which gives the columns 0, 0, 1, 1, 2, 3, 3, 4
// at 150 %.
class ZoomStepper {
 public:
  ZoomStepper(int ratio, int sourceCount) : ratio_(ratio), sourceEnd_(ratio), count_(sourceCount) {}

  // The source range first..last of the next output index; false once the
  // source is used up.
  bool Next(int& first, int& last) {
    if (next_ >= count_) return false;
    first = next_;
    if (ratio_ > 100) {
      last = next_;
      if (sourceEnd_ < outputEnd_) Advance();
    } else {
      while (next_ + 1 < count_ && sourceEnd_ + ratio_ <= outputEnd_) Advance();
      last = next_;
      Advance();
    }
    outputEnd_ += 100;
    return true;
  }

 private:
  void Advance() {
    ++next_;
    sourceEnd_ += ratio_;
  }

  int64_t ratio_;
  int64_t sourceEnd_;
  int64_t outputEnd_ = 100;
  int next_ = 0;
  int count_;
};

struct SourceArea {
  const BYTE* bits;
  size_t rowLength;
  int firstRow, lastRow, firstX, lastX;
};

// The AND of every source pixel of the area.
bool MergedPixel(const SourceArea& area) {
  for (int y = area.firstRow; y <= area.lastRow; ++y) {
    const BYTE* row = RowAt(area.bits, y, area.rowLength);
    for (int x = area.firstX; x <= area.lastX; ++x)
      if (!GetPixel(row, x)) return false;
  }
  return true;
}

}  // namespace

void ZoomOntoPage(const BYTE* source, int sourceWidth, int sourceHeight, int sourceRowLength, BYTE* destination,
                  int pageWidth, int pageHeight, int destinationRowLength, const ZoomPlacement& placement,
                  PixelConvention convention) {
  if (pageHeight <= 0 || destinationRowLength <= 0) return;
  const size_t destinationStride = static_cast<size_t>(destinationRowLength);
  FillWhite(destination, pageHeight, destinationStride, convention);
  const int usableSourceWidth = UsableWidth(sourceWidth, sourceRowLength);
  const int pixelsEnd = static_cast<int>(std::min<int64_t>(
      UsableWidth(pageWidth, destinationRowLength), int64_t{placement.firstX} + std::max(placement.zoomedWidth, 0)));
  const int rowsEnd = static_cast<int>(
      std::min<int64_t>(pageHeight, int64_t{placement.firstRow} + std::max(placement.zoomedHeight, 0)));
  if (placement.firstX < 0 || placement.firstRow < 0 || usableSourceWidth == 0) return;

  SourceArea area{source, static_cast<size_t>(sourceRowLength), 0, 0, 0, 0};
  ZoomStepper rows(placement.yRatio, sourceHeight);
  for (int y = placement.firstRow; y < rowsEnd && rows.Next(area.firstRow, area.lastRow); ++y) {
    BYTE* out = RowAt(destination, y, destinationStride);
    ZoomStepper columns(placement.xRatio, usableSourceWidth);
    for (int x = placement.firstX; x < pixelsEnd && columns.Next(area.firstX, area.lastX); ++x)
      PutPixel(out, x, MergedPixel(area));
  }
}

namespace {

// A centred picture sits in the middle of the page, moved across by whole
// bytes; an uncentred one starts at the page's first pixel and row until its
// page path moves it.
ZoomPlacement PlacementOf(int zoomedWidth, int zoomedHeight, int pageWidth, int pageHeight, int xRatio, int yRatio,
                          BOOL centre) {
  ZoomPlacement placement{zoomedWidth, zoomedHeight, xRatio, yRatio, 0, 0};
  if (centre) {
    placement.firstX = std::max(0, (pageWidth - zoomedWidth) / 2 / 8) * 8;
    placement.firstRow = std::max(0, (pageHeight - zoomedHeight) / 2);
  }
  return placement;
}

}  // namespace

void Zooming_Page_Banded(const BYTE* source, int sourceWidth, int sourceHeight, int sourceRowLength,
                         BYTE* destination, int zoomedWidth, int zoomedHeight, int destinationRowLength,
                         int pageWidth, int pageHeight, int xRatio, int yRatio, BOOL centre) {
  ZoomPlacement placement =
      PlacementOf(zoomedWidth, zoomedHeight, pageWidth, pageHeight, xRatio, yRatio, centre);
  placement.zoomedWidth = std::max(zoomedWidth, 0) / 8 * 8;
  if (!centre && yRatio < 100)
    placement.firstX = std::max(0, UsableWidth(pageWidth, destinationRowLength) - placement.zoomedWidth);
  ZoomOntoPage(source, sourceWidth, sourceHeight, sourceRowLength, destination, pageWidth, pageHeight,
               destinationRowLength, placement, PixelConvention::Banded);
}

void Zooming_Page_Unbanded(const BYTE* source, int sourceWidth, int sourceHeight, int sourceRowLength,
                           BYTE* destination, int zoomedWidth, int zoomedHeight, int destinationRowLength,
                           int pageWidth, int pageHeight, int xRatio, int yRatio, BOOL centre) {
  ZoomPlacement placement =
      PlacementOf(zoomedWidth, zoomedHeight, pageWidth, pageHeight, xRatio, yRatio, centre);
  if (!centre && zoomedHeight < pageHeight) placement.firstRow = pageHeight - std::max(zoomedHeight, 0);
  ZoomOntoPage(source, sourceWidth, sourceHeight, sourceRowLength, destination, pageWidth, pageHeight,
               destinationRowLength, placement, PixelConvention::Unbanded);
}
