// Collects and decodes the raster of each page of a job stream.
#pragma once

#include "tools/decode-jobstream/jbig_decode.h"
#include "tools/decode-jobstream/jobstream_parse.h"

#include <cstdint>
#include <vector>

// One entry per "Event=EndOfPage;" record: the bytes of the data records since
// the previous page end (or the stream's start), concatenated in order.
std::vector<std::vector<uint8_t>> PageRasters(const std::vector<JobRecord>& records);

// Each page's raster decoded, in page order.
std::vector<DecodedJbig> DecodePages(const std::vector<JobRecord>& records);
