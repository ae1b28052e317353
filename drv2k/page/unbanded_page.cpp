/*
 * Takes a page that the host rendered whole, prepares it in the host's own surface memory and
 * passes it on for processing and sending. Save_Bitmap2 returns a pointer into that surface, not a
 * copy, so the pattern replacement and the watermark change the host's bits in place.
 * SendUnbandedPage gathers settings, papers and headers in one UnbandedPage, and gives the surface
 * back cleared once the page was sent or refused.
 */
#include "drv2k/page/unbanded_page.h"

#include <algorithm>
#include <vector>

#include "common/debug_output.h"
#include "common/oemdev.h"
#include "common/paper_table.h"
#include "drv2k/band/band_capture.h"
#include "drv2k/build_table.h"
#include "drv2k/com/enable.h"
#include "drv2k/flow/current_page.h"
#include "drv2k/flow/doc_flow.h"
#include "drv2k/flow/job_state.h"
#include "drv2k/flow/print_log.h"
#include "drv2k/flow/private_devmode.h"
#include "drv2k/flow/temp_files.h"
#include "drv2k/page/image_processing.h"
#include "drv2k/page/page_settings.h"
#include "drv2k/page/replace_pattern.h"
#include "drv2k/page/transforms_rotate.h"
#include "drv2k/page/watermark_merge.h"

namespace {

constexpr int kLastPaperIndex = 45;
constexpr int kLastZoomPaperIndex = 44;
constexpr int kZoomPaperA4 = 0;

bool Banding(SURFOBJ* pso) {
  const PDEVOBJ pdevobj = DevObjOf(pso);
  return pdevobj != nullptr && pdevobj->pdevOEM != nullptr && static_cast<POEMPDEV>(pdevobj->pdevOEM)->fBanding != 0;
}

// With the job's files kept: the surface as it goes on, and the same page
// flipped top to bottom as a picture viewers show upright.
void WriteSurfacePictures(const PageHeaders& headers, const BYTE* bits, int width, int height) {
  const std::vector<BYTE> rows(bits, bits + headers.info.biSizeImage);
  WritePicture(TempFilePath(g_RenderBuild.unbandedBitmapFormat, g_JobState.sPageNum), headers, rows);
  WritePrintLog(g_RenderBuild.debugBitLogLine);
  // The turn and the mirror work on a copy, because the surface itself still has to be sent in its
  // own row order. A half turn reverses both axes and the mirror undoes the left-to-right part,
  // which leaves a top-to-bottom flip.
  std::vector<BYTE> flipped = rows;
  Image_head2back(flipped.data(), width, height);
  Image_HMirror(flipped.data(), width, static_cast<int>(PaddedRowLength(width)), height);
  WritePicture(TempFilePath(g_RenderBuild.debugBitFormat), headers, flipped);
}

}  // namespace

BYTE* Save_Bitmap2(SURFOBJ* pso, PageHeaders& headers) {
  if (pso == nullptr) return nullptr;
  if (pso->iType != STYPE_BITMAP) {
    DbgOutW(DLLTEXT("pso->iType != STYPE_BITMAP"));
    return nullptr;
  }
  const int width = pso->sizlBitmap.cx;
  const int height = pso->sizlBitmap.cy;
  if (pso->iBitmapFormat != BMF_1BPP) {
    // The headers are filled in even though the null result tells the caller that there is no page
    // to send.
    headers = ColourSurfaceHeaders(width, height);
    return nullptr;
  }
  headers = OneBitSurfaceHeaders(width, height);
  BYTE* bits = static_cast<BYTE*>(pso->pvBits);
  // The later steps walk height rows of padded length, so the buffer must hold at least the image
  // size just computed; empty sizes stop here too.
  if (bits == nullptr || width <= 0 || height <= 0 || pso->cjBits < headers.info.biSizeImage) return nullptr;

  Image_ReplacePattern(bits, width, height, PixelConvention::Unbanded);
  // The pictures are taken between the two changes, so they show the replaced pattern but not the
  // watermark.
  if (g_JobState.saveFiles) WriteSurfacePictures(headers, bits, width, height);
  if (IsLandscapePage(pso)) {
    MergeWaterMarkH(pso, bits, width, height);
  } else {
    MergeWaterMarkPortrait(pso, bits, width, height);
  }
  return bits;
}

BOOL SendUnbandedPage(SURFOBJ* pso) {
  WritePrintLog(u"(3)OEMSendPage");
  if (Banding(pso)) return TRUE;
  const PDEVOBJ pdevobj = DevObjOf(pso);
  if (pdevobj == nullptr || pdevobj->pPublicDM == nullptr) return FALSE;
  const DEVMODEW& dm = *pdevobj->pPublicDM;

  UnbandedPage page;
  page.pso = pso;
  page.pdevobj = pdevobj;
  // Sending may set cjBits to the length of the JBIG data, so the real size is kept here and put
  // back at the end.
  page.capacity = pso->cjBits;
  page.landscape = IsLandscapePage(pso);
  page.paper = GetPaperSizeDM2Index(pso, dm.dmPaperSize);
  page.zoomPaper = page.paper;
  page.oem = ReadPrivateDevmode(pdevobj);
  LogPrintParameters(dm, page.oem, page.paper, u",  Select %d");
  ZoomOversizeOntoA4(page.oem, IsOversizePaper(page.paper), page.zoomPaper);
  const int tiles = PosterTileCount(page.oem.Poster);
  const BYTE* bits = Save_Bitmap2(pso, page.headers);

  int layout = page.oem.PrintLayout;
  int nup = NupPagesCount(page.oem.NupPages);
  GetCurrentPage(pso, page.oem, &page.paper, &page.zoomPaper, &layout, &nup);
  // The printer is told A4 for such a page, so every page of the job goes
  // onto A4, not only the one that switched the zoom on.
  if (page.oem.ZoomOptions != 0 && IsOversizePage(dm, page.paper)) page.zoomPaper = kZoomPaperA4;
  // The limits come after GetCurrentPage, which receives both papers by address. A paper of 50
  // becomes 45; a zoom paper of 44 stays, and 46 becomes 45.
  page.paper = std::min(page.paper, kLastPaperIndex);
  if (page.zoomPaper > kLastZoomPaperIndex) page.zoomPaper = kLastPaperIndex;

  BOOL sent = FALSE;
  // A refused page also runs on to the clean-up below, so its bits do not stay in the surface.
  if (bits == nullptr) {
    DbgOutW(ERRORTEXT("(OEMSendPage) the surface holds no one-bit page, it is not sent\r\n"));
  } else {
    sent = ImageProcessing(page, bits, tiles);
  }
  // The surface is the host's again, white for its next page.
  pso->cjBits = page.capacity;
  ClearImageBuffer(pso);
  return sent;
}
