// Collects and decodes the raster of each page of a job stream.
#pragma once

#include "tools/decode-jobstream/jbig_decode.h"
#include "tools/decode-jobstream/jobstream_parse.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// A page: the records since the previous page end (or the stream's start) up
// to its "Event=EndOfPage;".
struct JobPage {
  size_t number = 0;  // from 1
  size_t offset = 0;  // where its raster starts: its first data record, else its end record
  std::optional<unsigned long> width;   // its RasterObject.Width record, when it has one
  std::optional<unsigned long> height;  // its RasterObject.Height record
  std::vector<uint8_t> raster;          // its data records' bytes, concatenated in order
  std::optional<JobStreamError> recordError;  // its first size record that holds no size or comes again
};

// Hands each page to take in page order; only one page's raster is held at a time.
void ForEachPage(const std::vector<JobRecord>& records, const std::function<void(const JobPage&)>& take);

// How many pages ForEachPage hands over.
size_t PageCount(const std::vector<JobRecord>& records);

// What is wrong with the page's size, and where: a size record that holds
// no size or comes twice, a size record missing, a raster too short to hold
// the JBIG header, or a header whose size disagrees with the size records.
// Reads only the header's 20 bytes.
std::optional<JobStreamError> PageSizeError(const JobPage& page);

// Fails, before decoding, on a page's size error.
DecodedJbig DecodePage(const JobPage& page);

std::vector<std::vector<uint8_t>> PageRasters(const std::vector<JobRecord>& records);

// Each page's raster decoded, in page order.
std::vector<DecodedJbig> DecodePages(const std::vector<JobRecord>& records);

// What is wrong with the way a job of streamSize bytes ends: it must end with
// "Event=EndOfJob;", after its last page's "Event=EndOfPage;".
std::optional<JobStreamError> JobEndError(const std::vector<JobRecord>& records, size_t streamSize);
