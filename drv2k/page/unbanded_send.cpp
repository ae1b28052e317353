/*
 * Converts a finished page to the printer's bit and row order, encodes it through a JBIG file and
 * writes it to the job by one of two routes. SaveBitmap does the encoding and reports whether the
 * data now lies in the surface; SendFinishedPage picks the route from that.
 */
#include "drv2k/page/unbanded_send.h"

#include <algorithm>
#include <string>

#include "common/debug_output.h"
#include "drv2k/build_table.h"
#include "drv2k/flow/job_state.h"
#include "drv2k/flow/temp_files.h"
#include "drv2k/jobstream/jbig_encode.h"
#include "drv2k/jobstream/jbig_read.h"
#include "drv2k/jobstream/jobstream_writer.h"
#include "drv2k/page/page_settings.h"
#include "drv2k/page/transforms_rotate.h"
#include "platform/win/strings.h"

namespace {

// The printer's rows: top row first, bit 1 = black.
std::vector<BYTE> PrinterRows(const WorkPage& page) {
  std::vector<BYTE> rows(page.bits.size());
  for (int r = 0; r < page.height; ++r) {
    // With 3 rows, printer row 0 comes from stored row 2, and a byte 0xF0 becomes 0x0F. Padding
    // bits are inverted as well.
    const BYTE* from = RowAt(page.bits.data(), page.height - 1 - r, page.rowLength);
    std::transform(from, from + page.rowLength, RowAt(rows.data(), r, page.rowLength),
                   [](BYTE b) { return static_cast<BYTE>(~b); });
  }
  return rows;
}

// The page's JBIG bytes by way of its JBIG file, also held in the surface
// when they fit (inSurface); false when they cannot be made or read back.
bool SaveBitmap(const UnbandedPage& page, WorkPage& finished, std::vector<BYTE>& jbig, bool& inSurface) {
  inSurface = false;
  // The turn changes the finished page itself and must come before its rows are copied.
  // TestJobTurns updates the print log's values, so it is asked once per page.
  if (TestJobTurns()) Image_head2back(finished.data(), finished.width, finished.height);
  const PageHeaders headers = OneBitSurfaceHeaders(finished.width, finished.height);

  const std::vector<BYTE> rows = PrinterRows(finished);
  const std::u16string path = TempFilePath(g_RenderBuild.unbandedJbigFormat, g_JobState.sPageNum);
  DbgOutA("OEMUNI:  (SaveBitmap)szSaveJbg = %s \r\n", Utf16ToUtf8(path).c_str());
  if (path.empty() || !Encode_JBIG_File(path.c_str(), rows.data(), &headers.file, &headers.info)) return false;
  if (!ReadJbigFile(path.c_str(), jbig) || jbig.empty()) return false;
  // Data too large for the surface is still a success: inSurface stays false and the caller sends
  // the vector. Data of exactly the capacity fits.
  if (jbig.size() > page.capacity || page.pso->pvBits == nullptr) return true;
  std::copy(jbig.begin(), jbig.end(), static_cast<BYTE*>(page.pso->pvBits));
  // From here cjBits is the JBIG length, until SendUnbandedPage restores the capacity.
  page.pso->cjBits = static_cast<ULONG>(jbig.size());
  inSurface = true;
  return true;
}

}  // namespace

bool SendFinishedPage(const UnbandedPage& page, WorkPage& finished) {
  std::vector<BYTE> jbig;
  bool inSurface = false;
  if (!SaveBitmap(page, finished, jbig, inSurface)) {
    DbgOutW(ERRORTEXT("(SaveBitmap) the page cannot be encoded, it is not sent\r\n"));
    return false;
  }
  // A row of 16 bytes is announced as 128 pixels, even if the page itself is only 100 wide.
  const WORD width = static_cast<WORD>(finished.rowLength * 8);
  const WORD height = static_cast<WORD>(finished.height);
  const WORD paper = static_cast<WORD>(page.paper);
  if (inSurface) {
    Send_JBIG_File(page.pso, paper, static_cast<WORD>(page.zoomPaper), width, height);
  } else {
    WriteUnbandedPage(page.pdevobj, page.oem, paper, width, height, jbig);
  }
  return true;
}
