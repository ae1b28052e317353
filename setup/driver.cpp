#include "setup/driver.h"

#include "platform/ui/messages.h"
#include "platform/win/clock.h"
#include "platform/win/errors.h"
#include "platform/win/files.h"
#include "platform/win/strings.h"

int g_SettingIsChinese = 1;

DWORD CDriver::PumpWait(DWORD milliseconds) {
  const DWORD start = GetTickCount();
  const DWORD end = start + milliseconds;
  if (end <= start) return 1;
  // Blocks on the queue between messages: a loop that only polled would
  // never let a simulated clock move.
  for (DWORD passed = 0; passed < milliseconds; passed = GetTickCount() - start) {
    MSG msg;
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds - passed, QS_ALLINPUT);
      continue;
    }
    if (GetMessageW(&msg, nullptr, 0, 0)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  return 1;
}

void CDriver::WideToAnsi(LPCWSTR text, LPSTR destination) {
  if (WideCharToMultiByte(CP_ACP, 0, text, -1, destination, MAX_PATH, nullptr, nullptr) == 0) destination[0] = 0;
}

DWORD CDriver::CurrentSourceDir(LPWSTR source) {
  const DWORD length = GetCurrentDirectoryW(MAX_PATH, source);
  if (length == 0) return GetLastError();
  // A longer directory was not copied: its path plus a package path would
  // not fit either.
  if (length >= MAX_PATH) {
    source[0] = 0;
    return ERROR_BUFFER_OVERFLOW;
  }
  if (length == 3) source[2] = 0;
  return 0;
}
