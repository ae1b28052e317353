/*
 * Splits the stream into records in one forward pass. ParseJobStream calls ReadRecord until the
 * bytes run out or a record is malformed, and a key with the data prefix passes on to
 * ReadDataRecord. That one steps over the raster by its announced count instead of looking for
 * ';', which may occur among the raw bytes. A reader that succeeds leaves the cursor just past the
 * record's ';', where the next one starts. The data spans point into the caller's stream, which
 * must outlive the records.
 */
#include "tools/decode-jobstream/jobstream_parse.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string_view>

namespace {

constexpr std::string_view kDataKeyPrefix = "RasterObject.Data#";

struct Cursor {
  std::span<const uint8_t> stream;
  size_t pos = 0;

  // pos must not pass the stream's size, or this subtraction wraps to a huge number.
  size_t Remaining() const { return stream.size() - pos; }
  // Offset of the next c at or after pos, or the stream's size.
  size_t Find(uint8_t c) const {
    auto it = std::find(stream.begin() + static_cast<std::ptrdiff_t>(pos), stream.end(), c);
    return static_cast<size_t>(it - stream.begin());
  }
  std::string Text(size_t from, size_t to) const {
    return std::string(reinterpret_cast<const char*>(stream.data()) + from, to - from);
  }
};

// In "RasterObject.Data#3=abc;" at offset 0 the prefix takes 18 bytes and '=' is at 19, so the
// data starts at 20, the closing ';' is at 23 and the next record starts at 24.
std::optional<JobStreamError> ReadDataRecord(Cursor& cur, size_t start, size_t equals, JobRecord& record) {
  const std::string countText = cur.Text(start + kDataKeyPrefix.size(), equals);
  size_t count = 0;
  auto [end, ec] = std::from_chars(countText.data(), countText.data() + countText.size(), count);
  // from_chars stops at the first character that is not a digit, so "12x" is caught by the end
  // test, while a number too big for size_t sets ec.
  if (countText.empty() || ec != std::errc() || end != countText.data() + countText.size()) {
    return JobStreamError{start, "data record count \"" + countText + "\" is not a number"};
  }
  cur.pos = equals + 1;
  // Comparing before adding keeps pos + count from overflowing on a huge count.
  if (count > cur.Remaining()) {
    return JobStreamError{start, "data record announces " + std::to_string(count) + " bytes but only " +
                                     std::to_string(cur.Remaining()) + " remain"};
  }
  const size_t close = cur.pos + count;
  // The size test comes first: when exactly count bytes remain, close is one past the last byte.
  if (close == cur.stream.size() || cur.stream[close] != ';') {
    return JobStreamError{close, "data record of " + std::to_string(count) + " bytes is not followed by ';'"};
  }
  // The key is stored without the prefix's final '#'.
  record.key = std::string(kDataKeyPrefix.substr(0, kDataKeyPrefix.size() - 1));
  record.isData = true;
  record.data = cur.stream.subspan(cur.pos, count);
  cur.pos = close + 1;
  return std::nullopt;
}

std::optional<JobStreamError> ReadRecord(Cursor& cur, JobRecord& record) {
  const size_t start = cur.pos;
  record.offset = start;
  const size_t equals = cur.Find('=');
  const size_t semicolon = cur.Find(';');
  // Find answers the stream's size for a missing character, so this catches a missing '=' as well
  // as one that comes after the ';'.
  if (equals >= semicolon) {
    return JobStreamError{start, semicolon == cur.stream.size() ? "record has neither '=' nor ';'"
                                                                : "record has no '=' before its ';'"};
  }
  if (equals == start) return JobStreamError{start, "record has an empty key"};
  const std::string key = cur.Text(start, equals);
  // Goes before the check for a missing ';', because for a data record the ';' found above may be
  // a raster byte.
  if (key.starts_with(kDataKeyPrefix)) return ReadDataRecord(cur, start, equals, record);
  if (semicolon == cur.stream.size()) return JobStreamError{start, "record is not ended by ';'"};
  record.key = key;
  // The split is at the first '=', so "A=b=c;" has the key A and the value "b=c".
  record.value = cur.Text(equals + 1, semicolon);
  cur.pos = semicolon + 1;
  return std::nullopt;
}

void AppendPrintable(std::string& out, std::string_view text) {
  // As unsigned char, bytes from 0x80 up are positive and print as two hex digits.
  for (unsigned char c : text) {
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
}

}  // namespace

// An empty stream gives no records and no error. After an error the records before it are kept and
// the failed one is dropped.
ParsedJobStream ParseJobStream(std::span<const uint8_t> stream) {
  ParsedJobStream parsed;
  Cursor cur{stream};
  while (cur.pos < stream.size()) {
    JobRecord record;
    parsed.error = ReadRecord(cur, record);
    if (parsed.error) break;
    parsed.records.push_back(std::move(record));
  }
  return parsed;
}

std::string DescribeRecord(const JobRecord& record) {
  if (record.isData) return record.key + ": " + std::to_string(record.data.size()) + " bytes";
  std::string line;
  AppendPrintable(line, record.key);
  line += '=';
  AppendPrintable(line, record.value);
  line += ';';
  return line;
}
