/*
 * Turns the surface the host has drawn into one-bit rows and appends them to the current page's
 * file. SourceOf describes the surface's memory, the pixel format picks halftoning or inversion,
 * and the page number in g_JobState picks the file. The threshold matrix must already be built,
 * and the global halftone phase carries the pattern's position from one band to the next.
 */
#include "drv2k/band/save_color_bmp.h"

#include <algorithm>
#include <string>

#include "common/debug_output.h"
#include "drv2k/band/band_capture.h"
#include "drv2k/band/band_workers.h"
#include "drv2k/band/halftone_band.h"
#include "drv2k/band/mono_page_bmp.h"
#include "drv2k/band/threshold_matrix.h"
#include "drv2k/build_table.h"
#include "drv2k/flow/job_state.h"
#include "drv2k/flow/temp_files.h"
#include "drv2k/page/transforms_bits.h"

namespace {

size_t SourceStride(const SURFOBJ& surface) {
  const LONG cx = std::max<LONG>(surface.sizlBitmap.cx, 0);
  // Rows are padded to 4 bytes: 101 pixels of 24 bits take 303 bytes and a stride of 304.
  return surface.iBitmapFormat == BMF_24BPP ? (static_cast<size_t>(cx) * 3 + 3) / 4 * 4 : PaddedRowLength(cx);
}

BandSource SourceOf(const SURFOBJ& surface) {
  BandSource band;
  band.bits = static_cast<const BYTE*>(surface.pvBits);
  band.stride = SourceStride(surface);
  band.cx = std::max<LONG>(surface.sizlBitmap.cx, 0);
  band.cy = std::max<LONG>(surface.sizlBitmap.cy, 0);
  // Counts the whole rows in the buffer, 0 when there are no bits or no width. With a stride of
  // 304, 30400 bytes hold 100 rows, so a band 128 high has sourceRows 100.
  const size_t held = band.bits != nullptr && band.stride != 0 ? surface.cjBits / band.stride : 0;
  band.sourceRows = static_cast<int>(std::min<size_t>(held, static_cast<size_t>(band.cy)));
  return band;
}

}  // namespace

BOOL SaveColorBmp(SURFOBJ* pso) {
  if (pso == nullptr) {
    DBGMSG(DBG_WARNING, DLLTEXT("(SaveColorBmp) pso = NULL \r\n"));
    return TRUE;
  }
  DBGMSG(DBG_VERBOSE, DLLTEXT("(SaveColorBmp) Enter SaveColorBmp cx %d cy %d\r\n"), pso->sizlBitmap.cx,
         pso->sizlBitmap.cy);
  if (pso->iBitmapFormat != BMF_24BPP && pso->iBitmapFormat != BMF_1BPP) {
    DbgOutW(ERRORTEXT("(SaveColorBmp) band format %d is neither 24 bits nor 1 bit per pixel\r\n"),
            static_cast<int>(pso->iBitmapFormat));
    return TRUE;
  }
  const BandSource band = SourceOf(*pso);
  const bool landscape = IsLandscapePage(pso);
  const BandRows rows = pso->iBitmapFormat == BMF_24BPP
                            ? HalftoneColorBand(band, landscape, g_ThresholdMatrix, g_HalftonePhase, ShareBandWork)
                            : InvertOneBitBand(band, landscape);
  const std::u16string path = TempFilePath(g_RenderBuild.pageBitmapFormat, g_JobState.sPageNum);
  const BOOL appended = AppendMonoPageRows(path.c_str(), rows.bytes);
  if (!appended) DbgOutW(ERRORTEXT("(SaveColorBmp) the band's rows cannot be appended to %s\r\n"), path.c_str());
  // Moves on by the band's full height, even if fewer rows were held or the append failed, so the
  // next band continues the pattern. With a matrix 16 high, a band of 100 rows adds 4 to rowPhase.
  AdvanceHalftonePhase(g_HalftonePhase, band.cy, g_ThresholdMatrix);
  DBGMSG(DBG_VERBOSE, DLLTEXT("(SaveColorBmp) Leave SaveColorBmp \r\n"));
  return appended;
}
