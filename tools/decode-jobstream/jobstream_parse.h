// Splits a printer job stream into its records and checks their syntax.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// One record of the stream. A text record is "key=value;". A data record is
// "RasterObject.Data#N=" followed by exactly N raw bytes and ";"; its key is
// "RasterObject.Data" and its bytes are viewed in place in the stream.
struct JobRecord {
  size_t offset = 0;
  std::string key;
  std::string value;
  bool isData = false;
  std::span<const uint8_t> data;
};

struct JobStreamError {
  size_t offset = 0;
  std::string message;
};

// The records read up to the first malformed one, and what was wrong there.
struct ParsedJobStream {
  std::vector<JobRecord> records;
  std::optional<JobStreamError> error;
};

ParsedJobStream ParseJobStream(std::span<const uint8_t> stream);

// One printable line for a record: the text record as written (bytes outside
// printable ASCII as \xHH), a data record as its key and byte count.
std::string DescribeRecord(const JobRecord& record);
