/*
 * Ends a manual-duplex document with a white page when the page count calls for one.
 * SendManuDblLastEvenPage settles the total in g_JobState, reads the private DEVMODE, asks
 * BlankPageDue, then obtains the image and writes the page. The image is tried in order: a stored
 * page of the build, then a fresh encoding, which goes through a file or stays in memory as
 * g_RenderBuild dictates. An empty byte vector means failure all the way up.
 */
#include "drv2k/flow/blank_page.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/debug_output.h"
#include "drv2k/build_table.h"
#include "drv2k/flow/job_state.h"
#include "drv2k/flow/job_totals.h"
#include "drv2k/flow/private_devmode.h"
#include "drv2k/flow/temp_files.h"
#include "drv2k/jobstream/jbig_encode.h"
#include "drv2k/jobstream/jobstream_writer.h"
#include "drv2k/page/transforms_bits.h"
#include "platform/holders/file_io.h"
#include "platform/holders/holder.h"
#include "platform/win/files.h"
#include "platform/win/strings.h"

namespace {

// With the spooler's answer n: the job's own count plus the pages already
// written before the current count was taken.
void SettleTotalPages() {
  const DWORD jobPages = GetJobTotalPages();
  // A zero count leaves the earlier total standing.
  if (jobPages == 0) return;
  // A count of 4 with sPageNum at 3 gives 4 + 3 - 1 = 6.
  g_JobState.Totalpages = jobPages + static_cast<DWORD>(g_JobState.sPageNum) - 1;
  if (g_RenderBuild.totalPagesLine != nullptr)
    DBGMSG(DBG_VERBOSE, g_RenderBuild.totalPagesLine, static_cast<int>(g_JobState.Totalpages));
}

bool BlankPageDue() {
  // Going through WORD keeps the low 16 bits, so a negative value is not sign-extended: -1 counts
  // as 65535, not as 4294967295.
  const DWORD written = static_cast<DWORD>(static_cast<WORD>(g_JobState.sPageNum));
  const DWORD total = g_JobState.Totalpages;
  // A total of 0 is even and leaves here, which also keeps the modulo below from dividing by zero.
  if (written < total || total % 2 == 0) return false;
  // With a total of 5, both rules are met at 5 written pages. At 7 only the odd-count rule is met,
  // at 10 only the multiple-of-total rule.
  return g_RenderBuild.blankPage.oddPageCount ? written % 2 != 0 : written % total == 0;
}

// The all-white image, encoded through the build's JBIG file, which stays
// for inspection; empty when it cannot be encoded.
std::vector<BYTE> EncodeThroughFile(const std::vector<BYTE>& image, USHORT width, USHORT height) {
  const std::u16string path = TempFilePath(g_RenderBuild.blankJbigFormat, 0);
  BITMAPFILEHEADER fileHeader{};
  BITMAPINFOHEADER infoHeader{};
  infoHeader.biWidth = width;
  infoHeader.biHeight = height;
  DbgOutA("OEMUNI:  << SendManuDblLastEvenPage:w=%d,h=%d >> \n", width, height);
  DbgOutA("OEMUNI:  << SendManuDblLastEvenPage:imgSize=%d >> \n", static_cast<int>(image.size()));
  if (path.empty()) return {};
  DbgOutA("OEMUNI:  << before blankjbig=%s >> \n", Utf16ToUtf8(path).c_str());
  if (!Encode_JBIG_File(path.c_str(), image.data(), &fileHeader, &infoHeader)) return {};
  DbgOutA("OEMUNI:  << after blankjbig=%s >> \n", Utf16ToUtf8(path).c_str());
  // Share mode 0 asks for exclusive access, so the open fails while another handle to the file is
  // in use, and the image then counts as not encoded.
  HandleHolder file(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  std::vector<BYTE> bytes;
  if (!file.Valid() || !ReadFileBytes(file.get(), bytes)) return {};
  DbgOutA("OEMUNI:  << JBG file=%s >> \n", Utf16ToUtf8(path).c_str());
  DbgOutA("OEMUNI:  << JBG read=%d >> \n", static_cast<int>(bytes.size()));
  return bytes;
}

// A build without a blank page file encodes it in memory.
std::vector<BYTE> EncodeBlankImage(USHORT width, USHORT height) {
  const std::vector<BYTE> image(PaddedRowLength(width) * height, 0);
  if (g_RenderBuild.blankJbigFormat != nullptr) return EncodeThroughFile(image, width, height);
  std::vector<BYTE> bytes;
  const auto keep = [&](const BYTE* block, size_t count) { bytes.insert(bytes.end(), block, block + count); };
  // The encoder delivers its output in blocks, so a failure may leave some behind; clearing them
  // keeps a truncated image from passing as a page.
  if (!EncodeJbig(image.data(), width, height, keep)) bytes.clear();
  return bytes;
}

// The build's stored page for the last width, as stored; otherwise the page
// encoded now, so that the printer never gets a raster without data.
std::vector<BYTE> BlankImage(USHORT width, USHORT height) {
  const auto& stored = g_RenderBuild.blankPage.storedPages;
  // Only an exact width matches, and the height plays no part in the choice.
  const auto found = std::ranges::find(stored, width, &StoredBlankPage::lastWidth);
  if (found != stored.end()) return {found->image.begin(), found->image.end()};
  return EncodeBlankImage(width, height);
}

}  // namespace

bool SendManuDblLastEvenPage(SURFOBJ* pso, USHORT lastWidth, USHORT lastHeight) {
  const PDEVOBJ pdevobj = DevObjOf(pso);
  // Without a device there is nothing to write to, and this does not fail the job.
  if (pdevobj == nullptr) return true;
  // Runs before the duplex test, so the total is settled for jobs that get no blank page as well.
  SettleTotalPages();
  const OEMDEV oem = ReadPrivateDevmode(pdevobj);
  if (oem.DSided == 0) return true;
  const BlankPageRule& rule = g_RenderBuild.blankPage;
  if (rule.checkLine != nullptr) DBGMSG(DBG_WARNING, rule.checkLine);
  if (!BlankPageDue()) return true;
  if (rule.dueLine != nullptr) DBGMSG(DBG_WARNING, rule.dueLine);

  const std::vector<BYTE> jbig = BlankImage(lastWidth, lastHeight);
  if (jbig.empty()) {
    DbgOutW(ERRORTEXT("(SendManuDblLastEvenPage) the blank page cannot be encoded, the job fails\r\n"));
    return false;
  }
  WriteBlankPage(pdevobj, oem, lastWidth, lastHeight, jbig);
  return true;
}
