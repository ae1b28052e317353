// Reads an encoded page back from its temporary JBIG file for sending.
#pragma once

#include "platform/win/types.h"

#include <vector>

// A failed read is tried again after this wait, up to kJbigReadAttempts reads.
constexpr DWORD kJbigReadRetryMs = 3000;
constexpr int kJbigReadAttempts = 3;

// Reads the whole file into bytes (a missing file is created and reads as 0
// bytes), then deletes it unless the job keeps its files. FALSE, with bytes
// empty and the file left in place, when no attempt could read it.
BOOL ReadJbigFile(LPCWSTR path, std::vector<BYTE>& bytes);
