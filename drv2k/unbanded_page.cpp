/*
 * Takes a page that lies whole on one surface from the host's send call to image processing.
 * SendUnbandedPage collects paper, zoom and poster settings, and Save_Bitmap2 prepares the one-bit
 * surface in place and fills the picture headers that travel with it. The bits are the surface's
 * own memory, so the surface may be whitened only after ImageProcessing has returned.
 */
#include "drv2k/unbanded_page.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/debug_output.h"
#include "common/oemdev.h"
#include "common/paper_table.h"
#include "drv2k/band_capture.h"
#include "drv2k/current_page.h"
#include "drv2k/doc_flow.h"
#include "drv2k/enable.h"
#include "drv2k/image_processing.h"
#include "drv2k/job_state.h"
#include "drv2k/page_settings.h"
#include "drv2k/print_log.h"
#include "drv2k/private_devmode.h"
#include "drv2k/render_names.h"
#include "drv2k/replace_pattern.h"
#include "drv2k/transforms_rotate.h"
#include "drv2k/watermark_merge.h"

namespace {

constexpr int kLastPaperIndex = 45;
constexpr int kLastZoomPaperIndex = 44;
constexpr char16_t kPrintParameters[] =
    u"    Print para is : width %d, length %d, PaperSize %d, 180 %d, Orientation %d, PaperType %d, Duplex %d, "
    u"Scale %d, PrintLayout %d, NupPages %d, Poster %d,  Select %d";

// A surface without a device object or plug-in PDEV counts as unbanded; the caller tests for those
// pointers itself.
bool Banding(SURFOBJ* pso) {
  const PDEVOBJ pdevobj = DevObjOf(pso);
  return pdevobj != nullptr && pdevobj->pdevOEM != nullptr && static_cast<POEMPDEV>(pdevobj->pdevOEM)->fBanding != 0;
}

// With the job's files kept: the surface as it goes on, and the same page
// flipped top to bottom as a picture viewers show upright.
void WriteSurfacePictures(const PageHeaders& headers, const BYTE* bits, int width, int height) {
  // Save_Bitmap2 has already checked that the surface holds biSizeImage bytes.
  const std::vector<BYTE> rows(bits, bits + headers.info.biSizeImage);
  WritePicture(TempFilePath(g_RenderNames.surfaceCopyFormat, g_JobState.sPageNum), headers, rows);
  WritePrintLog(g_RenderNames.bitPictureLogLine);
  // The flip works on a second copy, so neither the saved surface copy nor the bits that go on are
  // turned.
  std::vector<BYTE> flipped = rows;
  Image_head2back(flipped.data(), width, height);
  Image_HMirror(flipped.data(), width, static_cast<int>(PaddedRowLength(width)), height);
  WritePicture(TempFilePath(g_RenderNames.bitPictureFormat), headers, flipped);
}

}  // namespace

// Returns the surface's own bits, changed in place, or null when there is nothing to send. A
// surface of another depth still gets headers, the colour ones; a null or non-bitmap surface
// leaves them untouched.
BYTE* Save_Bitmap2(SURFOBJ* pso, PageHeaders& headers) {
  if (pso == nullptr) return nullptr;
  if (pso->iType != STYPE_BITMAP) {
    DbgOutW(DLLTEXT("pso->iType != STYPE_BITMAP"));
    return nullptr;
  }
  const int width = pso->sizlBitmap.cx;
  const int height = pso->sizlBitmap.cy;
  if (pso->iBitmapFormat != BMF_1BPP) {
    headers = ColourSurfaceHeaders(width, height);
    return nullptr;
  }
  headers = OneBitSurfaceHeaders(width, height);
  BYTE* bits = static_cast<BYTE*>(pso->pvBits);
  // The steps below work on whole padded rows, so a surface shorter than the headers' image size
  // is refused here.
  if (bits == nullptr || width <= 0 || height <= 0 || pso->cjBits < headers.info.biSizeImage) return nullptr;

  Image_ReplacePattern(bits, width, height, PixelConvention::Unbanded);
  // The pictures are taken after the pattern replacement but before the watermark, so they never
  // show one.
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
  // A banded page is not sent from here, and TRUE reports that as success.
  if (Banding(pso)) return TRUE;
  const PDEVOBJ pdevobj = DevObjOf(pso);
  if (pdevobj == nullptr || pdevobj->pPublicDM == nullptr) return FALSE;
  const DEVMODEW& dm = *pdevobj->pPublicDM;

  UnbandedPage page;
  page.pso = pso;
  page.pdevobj = pdevobj;
  page.capacity = pso->cjBits;
  page.landscape = IsLandscapePage(pso);
  page.paper = GetPaperSizeDM2Index(pso, dm.dmPaperSize);
  page.zoomPaper = page.paper;
  OEMDEV oem = ReadPrivateDevmode(pdevobj);
  LogPrintParameters(dm, oem, page.paper, kPrintParameters);
  ZoomOversizePaper(pdevobj, page.paper, page.zoomPaper);
  const int tiles = PosterTileCount(oem.Poster);
  const BYTE* bits = Save_Bitmap2(pso, page.headers);

  // Read again because ZoomOversizePaper may have changed the job's record since the first read.
  oem = ReadPrivateDevmode(pdevobj);
  int layout = oem.PrintLayout;
  int nup = NupPagesCount(oem.NupPages);
  GetCurrentPage(pso, &page.paper, &page.zoomPaper, &layout, &nup);
  // Both indices end at 45 at the most: 47 becomes 45, while 44 stays 44.
  page.paper = std::min(page.paper, kLastPaperIndex);
  if (page.zoomPaper > kLastZoomPaperIndex) page.zoomPaper = kLastPaperIndex;

  BOOL sent = FALSE;
  // Without bits the result stays FALSE, yet the surface is still restored and whitened below.
  if (bits == nullptr) {
    DbgOutW(ERRORTEXT("(OEMSendPage) the surface holds no one-bit page, it is not sent\r\n"));
  } else {
    sent = ImageProcessing(page, bits, tiles);
  }
  // The surface is the host's again, white for its next page.
  pso->cjBits = page.capacity;
  // A negative height counts as zero rows; cast to size_t directly it would become a huge length.
  FillSurfaceWhite(pso, PaddedRowLength(pso->sizlBitmap.cx) * static_cast<size_t>(std::max<LONG>(pso->sizlBitmap.cy, 0)));
  return sent;
}
