// Spooler queries that fill a caller's buffer are asked twice: once with no
// buffer for the size they need, then once more into a buffer of that size.
#pragma once

#include <new>
#include <utility>
#include <vector>

#include "platform/win/errors.h"
#include "platform/win/types.h"

// query(LPBYTE buffer, DWORD size, LPDWORD needed) -> BOOL. On success the
// answer is in buffer, sized as the first call asked; on failure (also when
// the size cannot be allocated) buffer is left as it was.
template <class Query>
bool QuerySpoolerBuffer(std::vector<BYTE>& buffer, Query&& query) {
  DWORD needed = 0;
  if (!query(nullptr, 0, &needed) && GetLastError() != ERROR_INSUFFICIENT_BUFFER) return false;
  std::vector<BYTE> answer;
  try {
    answer.resize(needed);
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (!query(answer.data(), needed, &needed)) return false;
  buffer = std::move(answer);
  return true;
}
