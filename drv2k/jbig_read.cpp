#include "drv2k/jbig_read.h"

#include "drv2k/job_state.h"
#include "platform/win/clock.h"
#include "platform/win/files.h"

namespace {

bool ReadWholeFile(LPCWSTR path, std::vector<BYTE>& bytes) {
  bytes.clear();
  // No sharing: the encoder has finished with the file and nothing else may
  // change it while it is read.
  HANDLE file = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const DWORD size = GetFileSize(file, nullptr);
  bool read = size != INVALID_FILE_SIZE;
  if (read) {
    bytes.resize(size);
    DWORD got = 0;
    read = ReadFile(file, bytes.data(), size, &got, nullptr) && got == size;
  }
  CloseHandle(file);
  if (!read) bytes.clear();
  return read;
}

}  // namespace

BOOL ReadJbigFile(LPCWSTR path, std::vector<BYTE>& bytes) {
  for (int attempt = 1; !ReadWholeFile(path, bytes); ++attempt) {
    if (attempt == kJbigReadAttempts) return FALSE;
    Sleep(kJbigReadRetryMs);
  }
  if (!g_JobState.saveFiles) DeleteFileW(path);
  return TRUE;
}
