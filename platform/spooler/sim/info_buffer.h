// The spooler's two-call buffer protocol: an answer is an array of records
// followed, in the same caller's buffer, by the strings and blocks that the
// records point to. A first pass measures; the second writes only when the
// caller's buffer holds everything.
#pragma once

#include <cstring>
#include <functional>
#include <string_view>

#include "platform/win/types.h"

class InfoPacker {
 public:
  // A measuring packer when buffer is null.
  InfoPacker(LPBYTE buffer, size_t recordCount, size_t recordSize)
      : buffer_(buffer), recordSize_(recordSize), used_(recordCount * recordSize) {}

  template <class Record>
  void PutRecord(size_t index, const Record& record) {
    if (buffer_ != nullptr) std::memcpy(buffer_ + index * recordSize_, &record, sizeof record);
  }
  // A terminated copy of text; null while measuring.
  LPWSTR PutString(std::u16string_view text);
  // A copy of bytes at an 8-byte boundary; null while measuring or when empty.
  LPBYTE PutBytes(const BYTE* bytes, size_t count);
  size_t Used() const { return used_; }

 private:
  LPBYTE Reserve(size_t count, size_t alignment);

  LPBYTE buffer_;
  size_t recordSize_;
  size_t used_;
};

// Runs fill once to measure and, when the caller's buffer holds the answer,
// once more into it. Sets *pcbNeeded; FALSE with ERROR_INSUFFICIENT_BUFFER
// when the buffer is missing or too small for a non-empty answer.
BOOL PackInfo(LPBYTE buffer, DWORD cbBuf, LPDWORD pcbNeeded, size_t recordCount, size_t recordSize,
              const std::function<void(InfoPacker&)>& fill);
