#include "drv2k/page/image_processing.h"

#include <algorithm>

#include "common/debug_output.h"
#include "common/oemdev.h"
#include "drv2k/build_table.h"
#include "drv2k/flow/job_state.h"
#include "drv2k/flow/print_log.h"
#include "drv2k/flow/private_devmode.h"
#include "drv2k/flow/temp_files.h"
#include "drv2k/page/printable_area.h"
#include "drv2k/page/transforms_place.h"
#include "drv2k/page/transforms_poster.h"
#include "drv2k/page/transforms_rotate.h"
#include "drv2k/page/transforms_toner.h"
#include "drv2k/page/transforms_zoom.h"
#include "drv2k/page/unbanded_send.h"

namespace {

constexpr int kMinZoomRatio = 50;
constexpr int kMaxZoomRatio = 150;
constexpr auto kWhite = PixelConvention::Unbanded;

// The surface's width x height, turned for a landscape page.
SIZEL SurfacePage(const UnbandedPage& page, LONG width, LONG height) {
  return page.landscape ? SIZEL{height, width} : SIZEL{width, height};
}

// The surface's rows (top first) onto target (bottom first): wider rows
// lose equal parts on both sides, narrower ones start at the left; more
// rows lose the odd row more at the top than at the bottom, fewer rows leave
// the larger half of the difference white at the top.
void CopyOntoTarget(const BYTE* surface, size_t surfaceRow, int surfaceRows, WorkPage& target) {
  const size_t copied = std::min(surfaceRow, target.rowLength);
  const size_t skipBytes = surfaceRow < target.rowLength ? 0 : (surfaceRow - target.rowLength) / 2;
  int rows = surfaceRows;
  int skipRows = 0;
  int whiteTop = 0;
  if (surfaceRows < target.height) {
    whiteTop = (target.height - surfaceRows) - (target.height - surfaceRows) / 2;
  } else {
    rows = target.height;
    skipRows = (surfaceRows - target.height) - (surfaceRows - target.height) / 2;
  }
  for (int i = 0; i < rows; ++i) {
    const BYTE* from = RowAt(surface, skipRows + i, surfaceRow) + skipBytes;
    std::copy(from, from + copied, RowAt(target.data(), target.height - 1 - whiteTop - i, target.rowLength));
  }
}

void WriteRotatedPicture(const UnbandedPage& page, const WorkPage& source) {
  PageHeaders headers = BareOneBitHeaders(page.headers.info.biHeight, page.headers.info.biWidth,
                                          static_cast<DWORD>(source.bits.size()));
  std::copy(std::begin(page.headers.palette), std::end(page.headers.palette), headers.palette);
  WritePicture(TempFilePath(g_RenderBuild.debugBitRotatedFormat), headers, source.bits);
}

// Zoom by the job's ratio, or by the ratio that fits the page onto the zoom
// paper when the ratio was left at 100 (kept in the job's record).
void ZoomOntoDestination(UnbandedPage& page, WorkPage& source, WorkPage& destination) {
  OEMDEV& oem = page.oem;
  const int fit = std::min(destination.width * 100 / source.width, destination.height * 100 / source.height);
  if (oem.ZoomRatio == 100 && page.zoomPaper != page.paper) {
    DBGMSG(DBG_WARNING, DLLTEXT("(ImageProcessing) changed ZoomRatio %d -> %d \r\n"), oem.ZoomRatio, fit);
    oem.ZoomRatio = static_cast<SHORT>(fit);
    WritePrivateDevmode(page.pdevobj, oem);
  }
  const BOOL centre = oem.ZoomTo == 0 && oem.ZoomLocation != 0;
  const int ratio = std::clamp<int>(oem.ZoomRatio, kMinZoomRatio, kMaxZoomRatio);
  int zw = static_cast<int>(static_cast<long long>(source.width) * ratio / 100);
  int zh = static_cast<int>((static_cast<long long>(source.height) * ratio / 100 + 7) / 8 * 8);
  if (page.landscape) Image_VMirror(source.data(), source.width, source.height);
  zw = std::min(zw, destination.width);
  int skip = 0;
  if (zh > destination.height) {
    // The page keeps its top: the source rows that zoom beyond the
    // destination's height are left out at the bottom (the first rows in
    // memory). Measured against the destination, not the source, since on
    // another zoom paper the two differ and the source's height would give
    // a negative count below 100 % (rows before the page) and cut the top
    // above it.
    const int fitting = static_cast<int>(static_cast<long long>(destination.height) * 100 / ratio);
    skip = std::clamp(source.height - fitting, 0, source.height);
    zh = destination.height;
  }
  Zooming_Page_Unbanded(RowAt(source.data(), skip, source.rowLength), source.width, source.height - skip,
                        source.row(), destination.data(), zw, zh, destination.row(), destination.width,
                        destination.height, ratio, ratio, centre);
  if (page.landscape) Image_VMirror(destination.data(), destination.width, destination.height);
}

// Each tile zoomed onto a whole page and sent before the next is made. Two
// tiles cut the page turned a quarter.
bool SendPosterTiles(const UnbandedPage& page, WorkPage& finished, int tiles) {
  const int dw = finished.width;
  const int dh = finished.height;
  WorkPage turned;
  const WorkPage* tileSource = &finished;
  WorkPage tile = WorkPage::White(dw, dh);
  if (tiles == 2) {
    turned = WorkPage::White(dh, dw);
    if (page.pdevobj->pPublicDM->dmOrientation == DMORIENT_LANDSCAPE) {
      WritePrintLog(u"    Poster! Rotate 90!!!!!!!!!!!!!!!!!!!!!!!!!!!!");
      Rotate_090_do(finished.data(), dw, dh, finished.row(), turned.data(), dh, dw, turned.row(), kWhite);
    } else {
      WritePrintLog(u"    Poster! Rotate 270!!!!!!!!!!!!!!!!!!!!!!!!!!!!");
      Rotate_270_do(finished.data(), dw, dh, finished.row(), turned.data(), dh, dw, turned.row(), kWhite);
    }
    tileSource = &turned;
  }
  for (int i = 1; i <= tiles; ++i) {
    std::fill(tile.bits.begin(), tile.bits.end(), 0);
    if (!PosterImage(tileSource->bits.data(), tileSource->width, tileSource->height, tileSource->row(), tile.data(),
                     dw, dh, tile.row(), i, tiles, page.landscape, kWhite))
      return false;
    if (!SendFinishedPage(page, tile)) return false;
  }
  return true;
}

}  // namespace

WorkPage WorkPage::White(int width, int height) {
  WorkPage page;
  page.width = std::max(width, 0);
  page.height = std::max(height, 0);
  page.rowLength = PaddedRowLength(page.width);
  page.bits.assign(page.rowLength * static_cast<size_t>(page.height), 0xFF);
  return page;
}

WorkPage LoadBitmapImage(const UnbandedPage& page, const BYTE* surfaceBits) {
  const LONG bw = page.headers.info.biWidth;
  const LONG bh = page.headers.info.biHeight;
  const size_t surfaceRow = PaddedRowLength(bw);
  const SIZEL size = PrintableAreaAt(page.paper, *page.pdevobj->pPublicDM).value_or(SurfacePage(page, bw, bh));
  WorkPage source = WorkPage::White(size.cx, size.cy);
  if (!page.landscape) {
    CopyOntoTarget(surfaceBits, surfaceRow, bh, source);
    return source;
  }
  WorkPage target = WorkPage::White(std::min(bw, size.cy), std::min(bh, size.cx));
  CopyOntoTarget(surfaceBits, surfaceRow, bh, target);
  WritePrintLog(g_RenderBuild.debugBitRotatedLogLine);
  Rotate_090_do(target.data(), target.width, target.height, target.row(), source.data(), source.width, source.height,
                source.row(), kWhite);
  if (g_JobState.saveFiles) WriteRotatedPicture(page, source);
  return source;
}

WorkPage LoadImageDst(const UnbandedPage& page) {
  const SIZEL surface = page.pso->sizlBitmap;
  const SIZEL size = PrintableAreaAt(page.zoomPaper, *page.pdevobj->pPublicDM)
                         .value_or(SurfacePage(page, surface.cx, surface.cy));
  return WorkPage::White(size.cx, size.cy);
}

BOOL ImageProcessing(UnbandedPage& page, const BYTE* surfaceBits, int tiles) {
  WorkPage source = LoadBitmapImage(page, surfaceBits);
  if (source.bits.empty()) {
    DbgOutW(DLLTEXT("(ImageProcessing) src is NULL\r\n"));
    return FALSE;
  }
  WorkPage destination = LoadImageDst(page);
  if (destination.bits.empty()) return FALSE;
  const OEMDEV& oem = page.oem;
  if (oem.ZoomOptions != 0) {
    ZoomOntoDestination(page, source, destination);
  } else {
    Zooming_Page_100(source.data(), source.width, source.height, source.row(), destination.data(), destination.width,
                     destination.height, destination.row(), FALSE, kWhite);
  }
  if (oem.TonerSave != 0) {
    TonerSaveMode(TONER_SAVE_MODE_75, destination.width, destination.height, destination.row(), destination.data(),
                  kWhite);
  }
  if (oem.Rotate180 != 0) {
    WritePrintLog(u"    180 is on, rotate 180");
    WorkPage turned = WorkPage::White(destination.width, destination.height);
    Rotate_180_do(destination.data(), destination.width, destination.height, destination.row(), turned.data(),
                  turned.width, turned.height, turned.row(), kWhite);
    destination = std::move(turned);
  }
  const bool sent = tiles == 2 || tiles == 4 ? SendPosterTiles(page, destination, tiles)
                                             : SendFinishedPage(page, destination);
  return sent ? TRUE : FALSE;
}
