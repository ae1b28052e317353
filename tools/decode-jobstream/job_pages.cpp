#include "tools/decode-jobstream/job_pages.h"

#include <algorithm>
#include <charconv>

namespace {

bool IsEvent(const JobRecord& record, std::string_view event) {
  return !record.isData && record.key == "Event" && record.value == event;
}

std::optional<unsigned long> Number(const std::string& text) {
  unsigned long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

void ForEachPage(const std::vector<JobRecord>& records, const std::function<void(const JobPage&)>& take) {
  JobPage page;
  page.number = 1;
  for (const JobRecord& record : records) {
    if (record.isData) {
      if (page.raster.empty()) page.offset = record.offset;
      page.raster.insert(page.raster.end(), record.data.begin(), record.data.end());
    } else if (record.key == "RasterObject.Width") {
      page.width = Number(record.value);
    } else if (record.key == "RasterObject.Height") {
      page.height = Number(record.value);
    } else if (IsEvent(record, "EndOfPage")) {
      if (page.raster.empty()) page.offset = record.offset;
      take(page);
      page = JobPage{page.number + 1, 0, {}, {}, {}};
    }
  }
}

size_t PageCount(const std::vector<JobRecord>& records) {
  return static_cast<size_t>(
      std::count_if(records.begin(), records.end(), [](const JobRecord& r) { return IsEvent(r, "EndOfPage"); }));
}

std::optional<std::string> PageSizeError(const JobPage& page) {
  const std::optional<JbigSize> size = JbigHeaderSize(page.raster);
  if (!size) return "the page's raster of " + std::to_string(page.raster.size()) + " bytes holds no JBIG header";
  if ((page.width && *page.width != size->width) || (page.height && *page.height != size->height)) {
    auto record = [](const std::optional<unsigned long>& value) { return value ? std::to_string(*value) : "none"; };
    return "JBIG image of " + std::to_string(size->width) + " x " + std::to_string(size->height) +
           " disagrees with the page's RasterObject.Width " + record(page.width) + " and RasterObject.Height " +
           record(page.height);
  }
  return std::nullopt;
}

DecodedJbig DecodePage(const JobPage& page) {
  if (std::optional<std::string> error = PageSizeError(page)) return DecodedJbig{false, *error, {}};
  return DecodeJbig(page.raster);
}

std::vector<std::vector<uint8_t>> PageRasters(const std::vector<JobRecord>& records) {
  std::vector<std::vector<uint8_t>> pages;
  ForEachPage(records, [&pages](const JobPage& page) { pages.push_back(page.raster); });
  return pages;
}

std::vector<DecodedJbig> DecodePages(const std::vector<JobRecord>& records) {
  std::vector<DecodedJbig> pages;
  ForEachPage(records, [&pages](const JobPage& page) { pages.push_back(DecodePage(page)); });
  return pages;
}

std::optional<JobStreamError> JobEndError(const std::vector<JobRecord>& records, size_t streamSize) {
  for (size_t i = 0; i < records.size(); ++i) {
    if (!IsEvent(records[i], "EndOfJob")) continue;
    if (i + 1 < records.size()) return JobStreamError{records[i + 1].offset, "record after Event=EndOfJob;"};
    if (i > 0 && !IsEvent(records[i - 1], "EndOfPage"))
      return JobStreamError{records[i].offset, "the job ends inside a page (no Event=EndOfPage; before it)"};
    return std::nullopt;
  }
  return JobStreamError{streamSize, "the job ends without Event=EndOfJob;"};
}
