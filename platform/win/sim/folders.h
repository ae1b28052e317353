// The folders of the simulated machine as the stand-in makes and reports
// them.
#pragma once

#include "platform/win/types.h"

#include <string>
#include <string_view>
#include <vector>

// Every folder a fresh machine root starts with.
std::vector<std::u16string> StandardFolders();
// The system's own programs a fresh machine root holds, as placeholder files
// that let them be started.
std::vector<std::u16string> SystemProgramFiles();

// Copies text and its terminator when it fits, with the platform's return
// rule for directory queries (length without the terminator, or the size
// needed with it when the buffer is too small; the narrow one counts bytes).
UINT CopyPathOut(std::u16string_view text, LPWSTR buffer, UINT size);
UINT CopyPathOut(std::u16string_view text, LPSTR buffer, UINT size);
