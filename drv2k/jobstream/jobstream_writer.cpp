/*
 * Turns a page's settings and JBIG bytes into an ordered run of records and passes each to the
 * host. Text goes through WriteRecord and raster bytes through WriteDataRecord or a record built
 * in place; all of them end in Spool. A normal page is written as head, data and end, in that
 * order, because the end advances the counter in g_JobState that the head's odd/even event reads.
 * The blank page writes its own sequence and leaves that shared state alone.
 */
#include "drv2k/jobstream/jobstream_writer.h"

#include "common/debug_output.h"
#include "drv2k/build_table.h"
#include "drv2k/flow/job_state.h"
#include "drv2k/flow/private_devmode.h"
#include "drv2k/jobstream/jobstream_keywords.h"
#include "drv2k/jobstream/jobstream_media.h"
#include "drv2k/jobstream/jobstream_records.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The host only reads the buffer; its interface takes it writable.
void Spool(PDEVOBJ pdevobj, const void* bytes, size_t count) {
  pdevobj->pDrvProcs->DrvWriteSpoolBuf(pdevobj, const_cast<void*>(bytes), static_cast<DWORD>(count));
}

void WriteKeyword(PDEVOBJ pdevobj, JobStreamKeyword keyword) { WriteRecord(pdevobj, JobStreamKeywords[keyword]); }

void WriteDataRecord(PDEVOBJ pdevobj, std::span<const BYTE> bytes) {
  const std::vector<BYTE> record = DataRecord(bytes);
  Spool(pdevobj, record.data(), record.size());
}

// Must run before WritePageEnd moves the counter on: the first page then still sees 0 and gets the
// odd-page event.
void WriteOddEvenEvent(PDEVOBJ pdevobj) {
  const WORD pageNum = static_cast<WORD>(g_JobState.sPageNum);
  DBGMSG(DBG_WARNING, DLLTEXT("eop 11 poempdev->sPageNum=%d\r\n"), pageNum);
  DBGMSG(DBG_WARNING, DLLTEXT("eop 11 Totalpages=%d\r\n"), g_JobState.Totalpages);
  WriteKeyword(pdevobj, OddEvenEvent(pageNum, g_JobState.Totalpages));
}

// Margins are kept in millimetres; the printer takes tenths.
void WriteOrigins(PDEVOBJ pdevobj, const OEMDEV& oem) {
  // The long factor matches OriginRecord's parameter; a margin of 5 mm is sent as +50.
  WriteRecord(pdevobj, OriginRecord(kKeyOriginTop, oem.TopMargin * 10L));
  WriteRecord(pdevobj, OriginRecord(kKeyOriginLeft, oem.LeftMargin * 10L));
}

void WriteRasterSize(PDEVOBJ pdevobj, WORD width, WORD height) {
  WriteRecord(pdevobj, NumberRecord(kKeyRasterWidth, width));
  WriteRecord(pdevobj, NumberRecord(kKeyRasterHeight, height));
}

}  // namespace

void WriteRecord(PDEVOBJ pdevobj, std::string_view text) {
  // A string_view need not end in a null character, so the echo is given its length.
  if (g_RenderBuild.echoesRecords) DbgOutA("OEMUNI:  << %.*s >> \n", static_cast<int>(text.size()), text.data());
  Spool(pdevobj, text.data(), text.size());
}

void WritePageHead(PDEVOBJ pdevobj, const OEMDEV& oem, WORD paperIndex, BOOL withMediaMode, WORD width,
                   WORD height) {
  const DEVMODEW& dm = *pdevobj->pPublicDM;
  // Any HighPrecision value other than 1 is sent as false.
  if (withMediaMode) WriteRecord(pdevobj, oem.HighPrecision == 1 ? "MediaMode=true;" : "MediaMode=false;");
  WriteRecord(pdevobj, MediaSizeRecord(paperIndex, dm.dmPaperWidth, dm.dmPaperLength));
  // 2 and 3 are DEVMODE's two duplex settings; simplex, 1, sends no event.
  if (dm.dmDuplex == 2 || dm.dmDuplex == 3) WriteOddEvenEvent(pdevobj);
  WriteOrigins(pdevobj, oem);
  WriteRasterSize(pdevobj, width, height);
}

void WriteRasterData(PDEVOBJ pdevobj, const BYTE* bytes, DWORD count) {
  for (DWORD sent = 0; sent < count;) {
    // 70,000 bytes go out as 32,768, 32,768 and 4,464. sent stays at or below count, so the
    // unsigned subtraction cannot wrap, and a count of 0 writes no data record.
    const DWORD chunk = std::min<DWORD>(count - sent, kDataChunkSize);
    WriteDataRecord(pdevobj, {bytes + sent, chunk});
    sent += chunk;
  }
}

void WritePageEnd(PDEVOBJ pdevobj, DWORD count, USHORT lastWidth, USHORT lastHeight) {
  WriteRecord(pdevobj, NumberRecord(kKeyNumberOfDots, count));
  WriteKeyword(pdevobj, kEventEndOfPage);
  // Comes after the page's last record, so everything written for this page used the old count.
  ++g_JobState.sPageNum;
  g_JobState.lastWidth = lastWidth;
  g_JobState.lastHeight = lastHeight;
}

INT Send_JBIG_File(SURFOBJ* pso, WORD paperIndex, WORD /*zoomPaperIndex*/, WORD width, WORD height) {
  const PDEVOBJ pdevobj = DevObjOf(pso);
  // cjBits is taken as the JBIG length, so it must hold the encoded byte count when this is
  // called.
  WriteUnbandedPage(pdevobj, ReadPrivateDevmode(pdevobj), paperIndex, width, height,
                    {static_cast<const BYTE*>(pso->pvBits), pso->cjBits});
  return 0;
}

void WriteUnbandedPage(PDEVOBJ pdevobj, const OEMDEV& oem, WORD paperIndex, WORD width, WORD height,
                       std::span<const BYTE> jbig) {
  WritePageHead(pdevobj, oem, paperIndex, TRUE, width, height);
  WriteRasterData(pdevobj, jbig.data(), static_cast<DWORD>(jbig.size()));
  WritePageEnd(pdevobj, static_cast<DWORD>(jbig.size()), width, height);
}

void WriteBlankPage(PDEVOBJ pdevobj, const OEMDEV& oem, USHORT width, USHORT height, std::span<const BYTE> jbig) {
  WriteKeyword(pdevobj, kEventBlankEvenPage);
  WriteOrigins(pdevobj, oem);
  WriteRecord(pdevobj, "RasterObject.Compression=JBIG;");
  WriteRasterSize(pdevobj, width, height);
  WriteRecord(pdevobj, "RasterObject.Planes=000000,1P0000;RasterObject.BitsPerPixel=1;");
  // The whole image in one record, its prefix echoed as it is put together
  // by a build that echoes its records.
  const std::vector<BYTE> record = DataRecord(jbig);
  // What remains without the payload and the closing semicolon is the prefix, the only part that
  // is readable text.
  const int prefixLength = static_cast<int>(record.size() - jbig.size() - 1);
  if (g_RenderBuild.echoesRecords) {
    DbgOutA("OEMUNI:  << szCommand=%.*s >> \n", prefixLength, reinterpret_cast<const char*>(record.data()));
    DbgOutA("OEMUNI:  << szCommand len=%d >> \n", prefixLength);
    DbgOutA("OEMUNI:  << szBuffer+dwLen >> \n");
    DbgOutA("OEMUNI:  << szBuffer+szCommand >> \n");
  }
  Spool(pdevobj, record.data(), record.size());
  // Written directly instead of through WritePageEnd, which would also send NumberOfDots, advance
  // the counter and replace the last page size.
  WriteKeyword(pdevobj, kEventEndOfPage);
}
