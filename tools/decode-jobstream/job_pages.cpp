#include "tools/decode-jobstream/job_pages.h"

std::vector<std::vector<uint8_t>> PageRasters(const std::vector<JobRecord>& records) {
  std::vector<std::vector<uint8_t>> pages;
  std::vector<uint8_t> raster;
  for (const JobRecord& record : records) {
    if (record.isData) {
      raster.insert(raster.end(), record.data.begin(), record.data.end());
    } else if (record.key == "Event" && record.value == "EndOfPage") {
      pages.push_back(std::move(raster));
      raster.clear();
    }
  }
  return pages;
}

std::vector<DecodedJbig> DecodePages(const std::vector<JobRecord>& records) {
  std::vector<DecodedJbig> pages;
  for (const std::vector<uint8_t>& raster : PageRasters(records)) pages.push_back(DecodeJbig(raster));
  return pages;
}
