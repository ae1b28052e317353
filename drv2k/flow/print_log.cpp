/*
 * Writes and reads the print log through the profile-string calls, with logPath as the file and an
 * empty path as the sign that there is no log. Numbers are turned into text first and share the
 * text writer.
 */
#include "drv2k/flow/print_log.h"

#include "drv2k/flow/job_state.h"
#include "platform/win/format.h"
#include "platform/win/profile.h"
#include "platform/win/strings.h"

namespace {

bool HasLogFile() { return g_JobState.logPath[0] != 0; }

constexpr char16_t kLinesSection[] = u"PRINTLOG";
constexpr char16_t kInfoSection[] = u"INFO";

// Wide enough for any 32-bit number in decimal with its sign.
constexpr size_t kNumberUnits = 16;

}  // namespace

void WritePrintLog(LPCWSTR text) {
  if (!HasLogFile()) return;
  WCHAR key[kNumberUnits];
  // Counted up before use, so the first line of the process gets key 1. The keys must stay
  // distinct, because writing an existing key replaces its text.
  StringCchPrintfW(key, kNumberUnits, u"%u", ++g_JobState.printLogLine);
  WritePrivateProfileStringW(kLinesSection, key, text, g_JobState.logPath);
}

void WritePrintLogInfo(LPCWSTR key, int value) {
  WCHAR text[kNumberUnits];
  StringCchPrintfW(text, kNumberUnits, u"%d", value);
  WritePrintLogInfoText(key, text);
}

void WritePrintLogInfoText(LPCWSTR key, LPCWSTR text) {
  if (HasLogFile()) WritePrivateProfileStringW(kInfoSection, key, text, g_JobState.logPath);
}

std::u16string ReadPrintLogInfoText(LPCWSTR key, LPCWSTR fallback) {
  if (!HasLogFile()) return std::u16string(WideView(fallback));
  WCHAR value[MAX_PATH] = {};
  // The value is cut to the buffer, at most MAX_PATH - 1 units.
  GetPrivateProfileStringW(kInfoSection, key, fallback, value, MAX_PATH, g_JobState.logPath);
  return value;
}

int ReadPrintLogInfoInt(LPCWSTR key) {
  if (!HasLogFile()) return 0;
  return static_cast<int>(GetPrivateProfileIntW(kInfoSection, key, 0, g_JobState.logPath));
}

