// Writes the job stream's page records to the host, one host write per record.
#pragma once

#include "common/oemdev.h"
#include "platform/unidrv/ddi.h"
#include "platform/win/types.h"

#include <span>
#include <string_view>

// Hands one text record to the host, with a debug echo.
void WriteRecord(PDEVOBJ pdevobj, std::string_view text);

// The records that open a normal page: the media mode (unbanded pages only),
// media size, odd/even event on duplex jobs, origins, raster width and height.
// width is the raster width in dots, height its number of rows; the media
// mode and the origins come from the page's record.
void WritePageHead(PDEVOBJ pdevobj, const OEMDEV& oem, WORD paperIndex, BOOL withMediaMode, WORD width,
                   WORD height);

// The page's JBIG bytes as data records of at most 32,768 bytes each.
void WriteRasterData(PDEVOBJ pdevobj, const BYTE* bytes, DWORD count);

// "NumberOfDots" (the page's JBIG byte count) and the page end; then counts
// the page and keeps its size as the job's last page size.
void WritePageEnd(PDEVOBJ pdevobj, DWORD count, USHORT lastWidth, USHORT lastHeight);

// All records of an unbanded page, whose JBIG bytes the surface holds. The
// zoom paper is not sent: the page names its own paper. Always 0.
INT Send_JBIG_File(SURFOBJ* pso, WORD paperIndex, WORD zoomPaperIndex, WORD width, WORD height);

// The same records for JBIG bytes held elsewhere (a page whose bytes do not
// fit the surface).
void WriteUnbandedPage(PDEVOBJ pdevobj, const OEMDEV& oem, WORD paperIndex, WORD width, WORD height,
                       std::span<const BYTE> jbig);

// The blank even page that completes a manual-duplex job: the given size, the
// whole JBIG image in one data record, no media size and no page count.
void WriteBlankPage(PDEVOBJ pdevobj, const OEMDEV& oem, USHORT width, USHORT height, std::span<const BYTE> jbig);
