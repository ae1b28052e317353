#include "drv2k/print_log.h"

#include "drv2k/job_state.h"
#include "platform/win/format.h"
#include "platform/win/profile.h"

namespace {

// Runs on across jobs for as long as the module stays loaded.
DWORD g_printLogLine = 0;

bool HasLogFile() { return g_JobState.logPath[0] != 0; }

// Wide enough for any 32-bit number in decimal with its sign.
constexpr size_t kNumberUnits = 16;

}  // namespace

void WritePrintLog(LPCWSTR text) {
  if (!HasLogFile()) return;
  WCHAR key[kNumberUnits];
  StringCchPrintfW(key, kNumberUnits, u"%u", ++g_printLogLine);
  WritePrivateProfileStringW(u"PRINTLOG", key, text, g_JobState.logPath);
}

void WritePrintLogInfo(LPCWSTR key, int value) {
  if (!HasLogFile()) return;
  WCHAR text[kNumberUnits];
  StringCchPrintfW(text, kNumberUnits, u"%d", value);
  WritePrivateProfileStringW(u"INFO", key, text, g_JobState.logPath);
}

void ResetPrintLogForTests() { g_printLogLine = 0; }
