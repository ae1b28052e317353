// Job streams as decode-jobstream reads them from a file: records, their
// listing, and each page's raster.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "tools/decode-jobstream/job_pages.h"
#include "tools/decode-jobstream/jobstream_parse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> stream(data, size);
  const ParsedJobStream parsed = ParseJobStream(stream);
  for (const JobRecord& record : parsed.records) {
    if (record.offset >= size) abort();
    // A data record's bytes are a view into the input, not a copy, so their start and end are
    // compared with the input's own pointers.
    if (record.isData && (record.data.data() < data || record.data.data() + record.data.size() > data + size)) abort();
    DescribeRecord(record);
  }
  // An error may point at `size`, just past the last byte, while a record has to start on a byte
  // that exists.
  if (parsed.error && parsed.error->offset > size) abort();
  for (const DecodedJbig& page : DecodePages(parsed.records)) {
    if (page.ok && page.image.bits.size() != page.image.RowBytes() * page.image.height) abort();
  }
  return 0;
}
