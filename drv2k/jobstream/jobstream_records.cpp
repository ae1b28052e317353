/*
 * Formats records in memory and leaves writing them to the caller, with keys looked up by index in
 * the shared keyword table.
 */
#include "drv2k/jobstream/jobstream_records.h"

#include <cstdio>
#include <cstring>

std::string NumberRecord(JobStreamKeyword key, long value) {
  char record[64];
  std::snprintf(record, sizeof record, "%s=%ld;", JobStreamKeywords[key], value);
  return record;
}

std::string OriginRecord(JobStreamKeyword key, long tenthsOfMm) {
  char record[64];
  // %ld supplies a minus sign but no plus: 50 ends as "=+50;" and -30 as "=-30;".
  std::snprintf(record, sizeof record, tenthsOfMm >= 0 ? "%s=+%ld;" : "%s=%ld;", JobStreamKeywords[key],
                tenthsOfMm);
  return record;
}

// With a total of 3, counter 3 wraps to position 0, an odd page again; testing for 0 first also
// prevents a division by zero.
JobStreamKeyword OddEvenEvent(WORD pageNum, DWORD totalPages) {
  // A job whose total is not known yet (0) alternates from its first page.
  const DWORD position = (totalPages == 0 || pageNum < totalPages) ? pageNum : pageNum % totalPages;
  return position % 2 == 0 ? kEventOddPage : kEventEvenPage;
}

std::vector<BYTE> DataRecord(std::span<const BYTE> bytes) {
  char prefix[48];
  const int prefixLength = std::snprintf(prefix, sizeof prefix, "%s#%zu=", JobStreamKeywords[kKeyRasterData],
                                         bytes.size());
  std::vector<BYTE> record(static_cast<size_t>(prefixLength) + bytes.size() + 1);
  std::memcpy(record.data(), prefix, static_cast<size_t>(prefixLength));
  // An empty span may hold a null pointer, which memcpy must not be given even for 0 bytes.
  if (!bytes.empty()) std::memcpy(record.data() + prefixLength, bytes.data(), bytes.size());
  record.back() = ';';
  return record;
}
