#include "drv2k/jobstream/jbig_read.h"

#include "drv2k/flow/job_state.h"
#include "platform/holders/file_io.h"
#include "platform/holders/holder.h"
#include "platform/win/clock.h"
#include "platform/win/files.h"

namespace {

bool ReadWholeFile(LPCWSTR path, std::vector<BYTE>& bytes) {
  // No sharing: the encoder has finished with the file and nothing else may
  // change it while it is read.
  HandleHolder file(CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                nullptr));
  if (file.Valid()) return ReadFileBytes(file.get(), bytes);
  bytes.clear();
  return false;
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
