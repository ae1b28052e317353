// The driver-installer base: what the print and scan driver objects share.
// The install and uninstall sequences drive both through the virtual
// operations; the rest are the system services the installer calls: waits
// that keep the window responsive, tool programs, the Windows version and
// processor, services, shortcuts and the language setting.
#pragma once

#include "platform/ui/controls.h"
#include "platform/ui/window.h"
#include "platform/win/services/services.h"
#include "platform/win/shell/com_runtime.h"
#include "platform/win/types.h"

// The installer's own result codes beside the Win32 error codes.
constexpr DWORD kDeviceNotFound = 0xEEEE;
constexpr DWORD kVersionNotSupported = 0xFFFF;
constexpr DWORD kPrinterStillMissing = 0xFF;

constexpr int kLocalBuild = 0;
constexpr int kNetworkBuild = 1;
constexpr size_t kSettingsFileNameChars = 100;

class CDriver {
 public:
  virtual ~CDriver() = default;

  virtual DWORD AddLocalDriver() = 0;
  virtual DWORD RemoveLocalDriver() = 0;
  virtual DWORD AddLocalPrinter() = 0;
  virtual DWORD DeletePrinters() = 0;
  virtual DWORD RemoveNetDriver() = 0;
  virtual DWORD CopyDriverFiles(int build) = 0;
  virtual DWORD PrepareDriverInfo(int build) = 0;
  // Both buffers hold MAX_PATH characters. 0, or the Win32 error of the
  // first call that failed.
  virtual DWORD GetInstallDirs(LPWSTR source, LPWSTR target) = 0;

  void SetStatusWnd(CWnd* status) { StatusStatic = status; }
  void SetDetailWnds(CWnd* first, CWnd* second) {
    DetailStatic1 = first;
    DetailStatic2 = second;
  }
  void SetProgressCtrl(CProgressCtrl* progress) { ProgressBar = progress; }

  // Dispatches the thread's messages until the time has passed; always 1.
  static DWORD PumpWait(DWORD milliseconds);
  // Non-zero when the program started; waits for it at most timeout
  // (INFINITE: without limit).
  static BOOL RunProgram(LPCWSTR file, LPCWSTR parameters, DWORD timeout);
  // 0 supported (major version 5, 6 or 10), kVersionNotSupported, or the
  // error of the version query.
  static DWORD CheckOsVersion();
  // Sets PlatformCode from the version and the native processor; leaves it
  // when the query fails or the pair has no code.
  void DetectPlatform();
  static BOOL IsWow64();
  static void StartServiceAndWait(LPCWSTR name);
  static void StopServiceAndWait(LPCWSTR name);
  static BOOL StopDependentServices(SC_HANDLE manager, SC_HANDLE service);
  // The LANGUAGE number of the settings file named by SettingsFileName in
  // the data folder (0 when absent or when the path does not fit).
  int ReadLanguageSetting() const;
  static HRESULT CreateShortcut(LPCWSTR target, LPCWSTR linkPath, LPCWSTR description);
  // Into a destination of MAX_PATH bytes; a text that does not fit leaves
  // it empty rather than cut.
  static void WideToAnsi(LPCWSTR text, LPSTR destination);

  CWnd* StatusStatic = nullptr;
  CWnd* DetailStatic1 = nullptr;
  CWnd* DetailStatic2 = nullptr;
  CProgressCtrl* ProgressBar = nullptr;
  BYTE PlatformCode = 0;
  WCHAR SettingsFileName[kSettingsFileNameChars] = {};

 protected:
  // The current directory as the source of every package path: a drive
  // root ("E:\") is cut to its drive ("E:"). Answers 0 or the error.
  static DWORD CurrentSourceDir(LPWSTR source);
};

// The platform code of a Windows version on a processor architecture, or
// previous when the pair has none.
BYTE PlatformCodeFor(DWORD major, DWORD minor, WORD architecture, BYTE previous);

// Set by ReadLanguageSetting: 1 for Chinese, 0 for English.
extern int g_SettingIsChinese;
