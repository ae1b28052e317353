// Text and data records of the job stream, formatted byte for byte as the
// printer reads them.
#pragma once

#include "drv2k/jobstream/jobstream_keywords.h"
#include "platform/win/types.h"

#include <span>
#include <string>
#include <vector>

// The raster is sent in chunks of at most this many bytes, one data record each.
constexpr size_t kDataChunkSize = 32768;

// "key=value;" with a decimal value.
std::string NumberRecord(JobStreamKeyword key, long value);

// Origin records carry an explicit "+" for zero and positive values.
std::string OriginRecord(JobStreamKeyword key, long tenthsOfMm);

// The odd/even event of a page from the page counter (0 for the first page)
// and the job's total page count.
JobStreamKeyword OddEvenEvent(WORD pageNum, DWORD totalPages);

// "RasterObject.Data#N=", the N bytes unchanged, ";".
std::vector<BYTE> DataRecord(std::span<const BYTE> bytes);
