#include "drv2k/page/image_manage.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "common/debug_output.h"
#include "common/oemdev.h"
#include "common/paper_table.h"
#include "drv2k/band/band_capture.h"
#include "drv2k/band/mono_page_bmp.h"
#include "drv2k/build_table.h"
#include "drv2k/flow/current_page.h"
#include "drv2k/flow/job_state.h"
#include "drv2k/flow/print_log.h"
#include "drv2k/flow/private_devmode.h"
#include "drv2k/flow/temp_files.h"
#include "drv2k/jobstream/jbig_encode.h"
#include "drv2k/jobstream/jbig_read.h"
#include "drv2k/jobstream/jobstream_writer.h"
#include "drv2k/page/page_memory.h"
#include "drv2k/page/page_settings.h"
#include "drv2k/page/replace_pattern.h"
#include "drv2k/page/transforms_rotate.h"
#include "drv2k/page/transforms_zoom.h"
#include "drv2k/page/watermark_merge.h"
#include "platform/holders/file_io.h"
#include "platform/holders/holder.h"
#include "platform/win/files.h"
#include "platform/win/format.h"
#include "platform/win/strings.h"

namespace {

constexpr int kLastPaperIndex = 45;
constexpr int kMinZoomRatio = 50;
constexpr int kMaxZoomRatio = 200;

// The page being assembled: bit 1 = black, top row first; its bits and the
// zoom's are the process's reused page buffers.
struct Page {
  BandedPageGeometry geometry;
  std::vector<BYTE>& bits;
  std::vector<BYTE>& zoomed;
};

// The page from its bitmap file; rows the file does not hold stay white.
bool ReadPage(LPCWSTR path, Page& page, MonoPage& file) {
  return ReadMonoPageBmp(path, file, page.bits, page.geometry.rowLength * static_cast<size_t>(page.geometry.height));
}

void WriteDebugCopy(Page& page, const MonoPage& file) {
  const BandedPageGeometry& g = page.geometry;
  Image_head2back_Color(page.bits.data(), g.width, g.height);
  const std::u16string path = TempFilePath(g_RenderBuild.debugColorFormat);
  HandleHolder copy(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (copy.Valid()) {
    WriteAll(copy.get(), file.headerBytes);
    WriteAll(copy.get(), page.bits);
  }
  Image_head2back_Color(page.bits.data(), g.width, g.height);
}

// A portrait page is mirrored, zoomed and mirrored back, a landscape page
// turned before and after; above 100 percent both are turned once more on
// each side of the zoom.
void ZoomPage(Page& page, const OEMDEV& oem) {
  const BandedPageGeometry& g = page.geometry;
  const int W = g.width;
  const int H = g.height;
  const int R = static_cast<int>(g.rowLength);
  const auto flip = [&](std::vector<BYTE>& bits) {
    if (g.landscape) {
      Image_head2back_Color(bits.data(), W, H);
    } else {
      Image_HMirror(bits.data(), W, R, H);
    }
  };
  flip(page.bits);
  if (oem.ZoomRatio > 100) Image_head2back_Color(page.bits.data(), W, H);

  std::vector<BYTE>& zoomed = page.zoomed;
  zoomed.resize(g.rowLength * static_cast<size_t>(H));  // the zoom whitens it whole
  const BOOL centre = oem.ZoomTo == 0 && oem.ZoomLocation != 0;
  const int ratio = std::clamp<int>(oem.ZoomRatio, kMinZoomRatio, kMaxZoomRatio);
  const int zw = std::min(static_cast<int>(static_cast<long long>(W) * ratio / 100), W);
  int zh = static_cast<int>((static_cast<long long>(H) * ratio / 100 + 7) / 8 * 8);
  int skip = 0;
  if (zh > H) {
    skip = H - static_cast<int>(static_cast<long long>(H) * 100 / ratio);
    zh = H;
  }
  Zooming_Page_Banded(page.bits.data() + static_cast<size_t>(skip) * g.rowLength, W, H - skip, R, zoomed.data(), zw, zh,
                      R, W, H, ratio, ratio, centre);

  if (oem.ZoomRatio > 100) Image_head2back_Color(zoomed.data(), W, H);
  flip(zoomed);
  std::swap(page.bits, zoomed);
}

// The page's JBIG bytes by way of its JBIG file; none when it cannot be
// encoded or read back.
bool EncodePage(const Page& page, const MonoPage& file, std::vector<BYTE>& jbig) {
  const std::u16string path = TempFilePath(g_RenderBuild.pageJbigFormat, g_JobState.sPageNum);
  // The encoder takes the page's own size, whatever the file's header claims,
  // so that it never reads past the page.
  BITMAPINFOHEADER info = file.infoHeader;
  info.biWidth = static_cast<LONG>(page.geometry.rowLength * 8);
  info.biHeight = page.geometry.height;
  if (!Encode_JBIG_File(path.c_str(), page.bits.data(), &file.fileHeader, &info)) return false;
  return ReadJbigFile(path.c_str(), jbig) && !jbig.empty();
}

void RemovePageFile(LPCWSTR path) {
  if (!g_JobState.saveFiles) DeleteFileW(path);
}

// The page's settings for the print log and the settings file, settled in
// the page's record; the page's paper index, limited to the indices the
// printer knows.
int SettlePageSettings(SURFOBJ* pso, PDEVOBJ pdevobj, OEMDEV& oem) {
  const DEVMODEW& dm = *pdevobj->pPublicDM;
  int paper = GetPaperSizeDM2Index(pso, dm.dmPaperSize);
  int zoomPaper = paper;
  ZoomOversizeOntoA4(oem, IsOversizePaper(paper), zoomPaper);
  int nup = NupPagesCount(oem.NupPages);
  int layout = nup == 1 ? 0 : oem.PrintLayout;
  LogPrintParameters(dm, oem, paper, u", select %d");
  // The printer is not told the zoom paper: the page is zoomed here.
  GetCurrentPage(pso, oem, &paper, &zoomPaper, &layout, &nup);
  return std::min(paper, kLastPaperIndex);
}

// The captured picture as it is printed: fixed patterns thinned, landscape
// turned, watermark, zoom, then the test-job rule and the 180-degree setting.
void FinishPicture(SURFOBJ* pso, const OEMDEV& oem, const MonoPage& file, Page& page) {
  const BandedPageGeometry& geometry = page.geometry;
  Image_ReplacePattern(page.bits.data(), geometry.width, geometry.height, PixelConvention::Banded);
  if (geometry.landscape) Image_head2back_Color(page.bits.data(), geometry.width, geometry.height);
  MergeWaterMarkV(pso, page.bits.data(), geometry.width, geometry.height);
  if (g_JobState.saveFiles) WriteDebugCopy(page, file);
  if (oem.ZoomOptions != 0) ZoomPage(page, oem);

  bool turn = TestJobTurns();
  if (oem.Rotate180 != 0) {
    WritePrintLog(u"    Color print: 180 is on, rotate 180");
    turn = !turn;
  }
  if (turn) Image_head2back_Color(page.bits.data(), geometry.width, geometry.height);
}

// The page's records: head, JBIG data and end, which moves the page counter on.
void SendPage(PDEVOBJ pdevobj, const OEMDEV& oem, int paper, const BandedPageGeometry& geometry,
              const std::vector<BYTE>& jbig) {
  WritePageHead(pdevobj, oem, static_cast<WORD>(paper), FALSE, static_cast<WORD>(geometry.rowLength * 8),
                static_cast<WORD>(geometry.height));
  WriteRasterData(pdevobj, jbig.data(), static_cast<DWORD>(jbig.size()));
  WritePageEnd(pdevobj, static_cast<DWORD>(jbig.size()), static_cast<USHORT>(geometry.width),
               static_cast<USHORT>(geometry.height));
  DBGMSG(DBG_WARNING, DLLTEXT("eop poempdev->sPageNum=%d\r\n"), g_JobState.sPageNum);
}

}  // namespace

// The page's records are written only once its JBIG bytes are in hand, so
// that a page that cannot be read or encoded leaves no records behind.
BOOL ImageManage(SURFOBJ* pso) {
  const PDEVOBJ pdevobj = DevObjOf(pso);
  if (pdevobj == nullptr || pdevobj->pPublicDM == nullptr) return FALSE;
  if (g_RenderBuild.logsSelect) WritePrintLog(u"    ImageManage");
  OEMDEV oem = ReadPrivateDevmode(pdevobj);
  const int paper = SettlePageSettings(pso, pdevobj, oem);
  WritePrintLog(g_RenderBuild.colorPageLogLine);

  const BandedPageGeometry geometry = PageGeometryOf(pso, oem);
  const std::u16string bitmapPath = TempFilePath(g_RenderBuild.pageBitmapFormat, g_JobState.sPageNum);
  PageMemory& memory = ReusedPageMemory();
  Page page{geometry, memory.page, memory.zoomed};
  MonoPage file;
  if (!ReadPage(bitmapPath.c_str(), page, file)) {
    DbgOutW(ERRORTEXT("(ImageManage) CreatFile Error \r\n"));
    return FALSE;
  }
  FinishPicture(pso, oem, file, page);

  std::vector<BYTE>& jbig = memory.jbig;
  const bool encoded = EncodePage(page, file, jbig);
  RemovePageFile(bitmapPath.c_str());
  if (!encoded) {
    DbgOutW(ERRORTEXT("(ImageManage) the page cannot be encoded, it is not sent\r\n"));
    return FALSE;
  }
  SendPage(pdevobj, oem, paper, geometry, jbig);
  return TRUE;
}
