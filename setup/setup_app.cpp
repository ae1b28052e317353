/*
 * Runs the whole installer inside InitInstance: one instance is let through, .NET 4 is installed
 * when missing, and the wizard is shown until it closes. The order matters, since InstallDotNet4
 * builds its path from the current directory that EnterProgramFolder sets.
 */
#include "setup/setup_app.h"

#include <string>

#include "platform/holders/service_holder.h"
#include "platform/win/errors.h"
#include "platform/win/files.h"
#include "platform/win/sync.h"
#include "platform/ui/resources.h"
#include "setup/install_sheet.h"
#include "setup/print_driver.h"
#include "setup/setup_resources.h"
#include "setup/program_folder.h"

namespace {

constexpr char16_t kInstanceMutex[] = u"HQ_20ppm_printer_mfc";
constexpr char16_t kDotNetKey[] = u"Software\\Microsoft\\.NETFramework\\policy\\v4.0";
constexpr char16_t kDotNetValue[] = u"30319";
constexpr char16_t kDotNetInstaller[] = u"\\print\\file\\dotNetFx40_Full_x86_x64.exe";
constexpr char16_t kDotNetParameters[] = u" /passive /norestart";
constexpr DWORD ICC_ALL_CLASSES = 0xFF;
constexpr char16_t kSheetTitle[] = u"D4710LW Driver installer";

}  // namespace

CpkgSetupApp::CpkgSetupApp() : CWinApp(u"pkgSetup") {}

BOOL CpkgSetupApp::InitInstance() {
  m_instanceMutex.reset(CreateMutexW(nullptr, FALSE, kInstanceMutex));
  // CreateMutexW also succeeds when the name exists, so only the error code tells a second
  // instance apart, and it must be read before another call changes it. The member keeps the name
  // taken while this instance runs.
  if (GetLastError() == ERROR_ALREADY_EXISTS) return FALSE;
  EnterProgramFolder();
  InstallDotNet4();
  INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_ALL_CLASSES};
  InitCommonControlsEx(&controls);
  CWinApp::InitInstance();
  RegisterProgramResources(SetupResourceText());
  CInstallSheet sheet(kSheetTitle, nullptr, 0);
  sheet.m_psh.dwFlags |= PSH_WIZARD;
  m_pMainWnd = &sheet;
  sheet.DoModal();
  // The sheet is a local object, so the pointer to it is cleared before it goes.
  m_pMainWnd = nullptr;
  return FALSE;
}

bool CpkgSetupApp::EnterProgramFolder() {
  const auto folder = ProgramFolder();
  return folder && SetCurrentDirectoryW(folder->c_str());
}

bool CpkgSetupApp::IsDotNet4Installed() {
  RegistryKeyHolder key;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kDotNetKey, 0, KEY_READ, key.put()) != ERROR_SUCCESS) return false;
  return RegQueryValueExW(key.get(), kDotNetValue, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

void CpkgSetupApp::InstallDotNet4() {
  WCHAR current[MAX_PATH];
  const DWORD length = GetCurrentDirectoryW(MAX_PATH, current);
  // A directory that did not fit was not read: nothing is started.
  if (length == 0 || length >= MAX_PATH || IsDotNet4Installed()) return;
  const std::u16string installer = std::u16string(current, length) + kDotNetInstaller;
  // A path of 260 units or more, counted without its terminator, is not tried.
  if (installer.size() >= MAX_PATH) return;
  // Waits without a limit, so the wizard appears only after the .NET installer has ended; its
  // result is not read.
  CDriver::RunProgram(installer.c_str(), kDotNetParameters, INFINITE);
}
