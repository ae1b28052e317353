/*
 * Wraps the host's banding functions so that a page drawn in bands collects in a one-bit page
 * file. StartBandedPage sets the device's banding flag, builds the global threshold matrix and
 * creates the file, so it has to run before the page's first CaptureBand. Each CaptureBand takes
 * the surface through SaveColorBmp, calls the host and whitens the surface. At the closing origin
 * ImageManage gets the page, and only then does the flag drop.
 */
#include "drv2k/band/band_capture.h"

#include <string>

#include "common/debug_output.h"
#include "drv2k/band/mono_page_bmp.h"
#include "drv2k/band/save_color_bmp.h"
#include "drv2k/band/threshold_matrix.h"
#include "drv2k/build_table.h"
#include "drv2k/com/enable.h"
#include "drv2k/flow/doc_flow.h"
#include "drv2k/flow/job_state.h"
#include "drv2k/flow/job_totals.h"
#include "drv2k/flow/print_log.h"
#include "drv2k/flow/private_devmode.h"
#include "drv2k/flow/temp_files.h"
#include "drv2k/page/image_manage.h"
#include "drv2k/page/transforms_bits.h"

namespace {

void SetBanding(SURFOBJ* pso, BYTE banding) {
  const PDEVOBJ pdevobj = DevObjOf(pso);
  if (pdevobj != nullptr && pdevobj->pdevOEM != nullptr) static_cast<POEMPDEV>(pdevobj->pdevOEM)->fBanding = banding;
}

}  // namespace

bool IsLandscapePage(const SURFOBJ* pso) {
  const PDEVOBJ pdevobj = DevObjOf(pso);
  return pdevobj != nullptr && pdevobj->pPublicDM != nullptr && pdevobj->pPublicDM->dmOrientation != DMORIENT_PORTRAIT;
}

BandedPageGeometry PageGeometryOf(SURFOBJ* pso, const OEMDEV& oemdev) {
  BandedPageGeometry page;
  page.landscape = IsLandscapePage(pso);
  page.width = page.landscape ? pso->sizlBitmap.cy : pso->sizlBitmap.cx;
  page.height = static_cast<int>(page.landscape ? oemdev.ulHorzRes : oemdev.ulVertRes);
  page.rowLength = PaddedRowLength(page.width);
  return page;
}

BOOL StartBandedPage(SURFOBJ* pso, const std::function<BOOL()>& host) {
  WritePrintLog(u"(3)OEMStartBanding Color print");
  SetBanding(pso, 1);
  const OEMDEV oemdev = ReadPrivateDevmode(DevObjOf(pso));
  // The bands halftone with this global; while its width or height is 0, HalftoneColorBand returns
  // blank rows.
  g_ThresholdMatrix = BuildThresholdMatrix(oemdev.Brightness, oemdev.Resolution);
  bool pageFileMade = true;
  if (pso != nullptr) {
    const BandedPageGeometry page = PageGeometryOf(pso, oemdev);
    const std::u16string path = TempFilePath(g_RenderBuild.pageBitmapFormat, g_JobState.sPageNum);
    // The header gets the padded width: 4961 pixels make 624-byte rows, so 4992 is stored, a
    // multiple of 32.
    pageFileMade = CreateMonoPageBmp(path.c_str(), static_cast<LONG>(page.rowLength * 8), page.height);
    if (!pageFileMade) DbgOutW(ERRORTEXT("(OEMStartBanding) the page file %s cannot be created\r\n"), path.c_str());
  }
  // The host runs even when the file could not be made; its answer is then replaced by FALSE.
  const BOOL result = host();
  if (pso != nullptr) FillSurfaceWhite(pso, pso->cjBits);
  FetchTotalPagesWhenDue();
  return pageFileMade ? result : FALSE;
}

BOOL CaptureBand(SURFOBJ* pso, const POINTL* origin, const std::function<BOOL()>& host) {
  // The pixels must be read before the surface is whitened below, or the band would be captured
  // blank.
  const BOOL captured = SaveColorBmp(pso);
  const BOOL result = host();
  if (pso != nullptr) FillSurfaceWhite(pso, pso->cjBits);
  // Leaving before the origin test keeps a page that lost a band from being assembled.
  if (!captured) return FALSE;
  if (result && origin != nullptr && origin->x == -1 && origin->y == -1) {
    const BOOL sent = ImageManage(pso);
    SetBanding(pso, 0);
    return sent;
  }
  return result;
}
