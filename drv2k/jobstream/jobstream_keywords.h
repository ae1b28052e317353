// The printer language's vocabulary of keys and events.
#pragma once

#include <cstddef>

constexpr size_t kJobStreamKeywordCount = 86;

// Most entries are vocabulary that nothing here writes; one entry is null.
extern const char* const JobStreamKeywords[kJobStreamKeywordCount];

// The entries the page records use.
enum JobStreamKeyword : size_t {
  kKeyRasterWidth = 1,
  kKeyRasterHeight = 2,
  kKeyRasterData = 5,
  kEventBlankEvenPage = 10,
  kEventEndOfJob = 11,
  kEventEndOfPage = 12,
  kEventOddPage = 14,
  kEventEvenPage = 15,
  kKeyOriginTop = 17,
  kKeyOriginLeft = 18,
  kKeyMediaSize = 20,
  kKeyNumberOfDots = 30,
};
