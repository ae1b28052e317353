// The plug-in's own files (page bitmaps, JBIG files, debug dumps) through the
// platform's file handles: closed when the holder goes, written and read in
// whole pieces.
#pragma once

#include <span>
#include <vector>

#include "platform/win/files.h"

class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  ~FileHandle() {
    if (Valid()) CloseHandle(handle_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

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
