/*
 * Turns a job's flat record list into pages, then checks and decodes them. ForEachPage makes one
 * pass over the records, filling a single JobPage and handing it on at each Event=EndOfPage;
 * PageRasters and DecodePages are callbacks on that walk. A bad size record doesn't stop the walk:
 * it is stored in the page and comes out through PageSizeError, which DecodePage consults before
 * it starts the decoder. Records after the last page end reach no callback, so JobEndError
 * inspects the end of the list on its own.
 */
#include "tools/decode-jobstream/job_pages.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>

namespace {

bool IsEvent(const JobRecord& record, std::string_view event) {
  return !record.isData && record.key == "Event" && record.value == event;
}

constexpr std::string_view kWidthKey = "RasterObject.Width";
constexpr std::string_view kHeightKey = "RasterObject.Height";

// A size as the writers print it ("%d" of a positive count): decimal digits
// without sign or leading zero, within a 32-bit int.
std::optional<unsigned long> SizeValue(const std::string& text) {
  // 2147483647 has ten digits, so a longer text cannot fit. Ten digits also cannot overflow the
  // 64-bit value below: 4294967296 is parsed whole and then refused by the int32_t limit.
  constexpr size_t kMostDigits = 10;
  if (text.empty() || text.size() > kMostDigits || (text.size() > 1 && text[0] == '0') ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  unsigned long long value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  if (value > static_cast<unsigned long long>(std::numeric_limits<int32_t>::max())) return std::nullopt;
  return static_cast<unsigned long>(value);
}

// Takes a size record into the page; the page's first damaged or repeated
// size record is kept as its error.
void TakeSizeRecord(JobPage& page, const JobRecord& record) {
  // A key other than the width key selects the height, so the caller must pass one of the two size
  // records. The reference lets the code below test and fill the chosen field in place.
  std::optional<unsigned long>& size = record.key == kWidthKey ? page.width : page.height;
  if (page.recordError) return;
  if (size) {
    page.recordError = JobStreamError{record.offset, "a second " + record.key + " record in the page"};
  } else if (!(size = SizeValue(record.value))) {
    page.recordError = JobStreamError{record.offset, "the record " + DescribeRecord(record) + " holds no size"};
  }
}

}  // namespace

void ForEachPage(const std::vector<JobRecord>& records, const std::function<void(const JobPage&)>& take) {
  JobPage page;
  page.number = 1;
  for (const JobRecord& record : records) {
    if (record.isData) {
      // The offset is taken while the raster is still empty; later data records of the page add
      // bytes without moving it.
      if (page.raster.empty()) page.offset = record.offset;
      page.raster.insert(page.raster.end(), record.data.begin(), record.data.end());
    } else if (record.key == kWidthKey || record.key == kHeightKey) {
      TakeSizeRecord(page, record);
    } else if (IsEvent(record, "EndOfPage")) {
      if (page.raster.empty()) page.offset = record.offset;
      // The page is lent for this call only. It is reset right after, so a callback that needs the
      // raster later must copy it.
      take(page);
      // Read before the reset, which puts the number back to 0.
      const size_t next = page.number + 1;
      page = JobPage();
      page.number = next;
    }
  }
}

// Uses the same IsEvent test that closes a page in ForEachPage; the two must change together or
// the count no longer matches the pages handed over.
size_t PageCount(const std::vector<JobRecord>& records) {
  return static_cast<size_t>(
      std::count_if(records.begin(), records.end(), [](const JobRecord& r) { return IsEvent(r, "EndOfPage"); }));
}

// The first problem found wins: a bad size record, then a missing width, a missing height, a short
// raster, and last a disagreement with the header.
std::optional<JobStreamError> PageSizeError(const JobPage& page) {
  if (page.recordError) return page.recordError;
  for (const auto& [key, size] : {std::pair{kWidthKey, page.width}, std::pair{kHeightKey, page.height}}) {
    if (!size) return JobStreamError{page.offset, "the page has no " + std::string(key) + " record"};
  }
  const std::optional<JbigSize> size = JbigHeaderSize(page.raster);
  if (!size) {
    return JobStreamError{page.offset, "the page's raster of " + std::to_string(page.raster.size()) +
                                           " bytes holds no JBIG header"};
  }
  // Both sizes hold a value here, because the loop above returned otherwise. Records of 4960 x
  // 7016 with a header of 4960 x 7000 end in this error.
  if (*page.width != size->width || *page.height != size->height) {
    return JobStreamError{page.offset, "JBIG image of " + std::to_string(size->width) + " x " +
                                           std::to_string(size->height) + " disagrees with the page's " +
                                           std::string(kWidthKey) + " " + std::to_string(*page.width) + " and " +
                                           std::string(kHeightKey) + " " + std::to_string(*page.height)};
  }
  return std::nullopt;
}

DecodedJbig DecodePage(const JobPage& page) {
  if (std::optional<JobStreamError> error = PageSizeError(page)) return DecodedJbig{false, error->message, {}};
  return DecodeJbig(page.raster);
}

std::vector<std::vector<uint8_t>> PageRasters(const std::vector<JobRecord>& records) {
  std::vector<std::vector<uint8_t>> pages;
  ForEachPage(records, [&pages](const JobPage& page) { pages.push_back(page.raster); });
  return pages;
}

// A page that fails still takes its place in the result, so index 0 is page 1 whatever happened to
// it.
std::vector<DecodedJbig> DecodePages(const std::vector<JobRecord>& records) {
  std::vector<DecodedJbig> pages;
  ForEachPage(records, [&pages](const JobPage& page) { pages.push_back(DecodePage(page)); });
  return pages;
}

// The first Event=EndOfJob settles the answer. With it as the sole record the job passes, since
// there is no page to close; a size record between the last page end and it makes the job end
// inside a page.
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
