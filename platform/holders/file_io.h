// Reading and writing through a file handle in whole pieces: all the bytes
// asked for, or failure.
#pragma once

#include <span>
#include <vector>

#include "platform/win/files.h"

// True when every byte went or came.
inline bool WriteAll(HANDLE file, std::span<const BYTE> bytes) {
  DWORD written = 0;
  return WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size();
}

inline bool ReadAll(HANDLE file, std::span<BYTE> bytes) {
  DWORD read = 0;
  return ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) && read == bytes.size();
}

// Every byte of a file just opened; false, with bytes empty, when they
// cannot all be read.
inline bool ReadFileBytes(HANDLE file, std::vector<BYTE>& bytes) {
  bytes.clear();
  const DWORD size = GetFileSize(file, nullptr);
  if (size == INVALID_FILE_SIZE) return false;
  bytes.resize(size);
  if (ReadAll(file, bytes)) return true;
  bytes.clear();
  return false;
}
