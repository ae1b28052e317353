// Spooler queries that fill a caller's buffer are asked twice: once with no
// buffer for the size they need, then once more into a buffer of that size.
#pragma once

#include <new>
#include <utility>
#include <vector>

#include "platform/win/errors.h"
#include "platform/win/types.h"

// query(LPBYTE buffer, DWORD size, LPDWORD needed) -> BOOL. On success the
// answer is in buffer, sized as the last call asked; on failure (also when
// the size cannot be allocated) buffer is left as it was. An answer that grew
// between the calls (another program added a printer) is asked for again at
// its new size, a few times at most.
template <class Query>
bool QuerySpoolerBuffer(std::vector<BYTE>& buffer, Query&& query) {
  constexpr int kAttempts = 4;
  DWORD needed = 0;
  if (!query(nullptr, 0, &needed) && GetLastError() != ERROR_INSUFFICIENT_BUFFER) return false;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::vector<BYTE> answer;
    try {
      answer.resize(needed);
    } catch (const std::bad_alloc&) {
      return false;
    }
    const DWORD asked = needed;
    if (query(answer.data(), asked, &needed)) {
      buffer = std::move(answer);
      return true;
    }
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || needed <= asked) return false;
  }
  return false;
}
