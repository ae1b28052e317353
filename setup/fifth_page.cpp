/*
 * Activation leaves Finish as the enabled wizard button, hides Cancel and fills the captions from
 * the loaded texts. On Finish the restart box decides: cleared, the wizard simply ends; checked,
 * the process first enables its shutdown privilege, because ExitWindowsEx fails without it, and
 * then asks for the reboot. A refusal at either step keeps the wizard open.
 */
#include "setup/fifth_page.h"

#include "platform/holders/holder.h"
#include "platform/win/errors.h"
#include "platform/win/security/token.h"
#include "setup/install_sheet.h"
#include "setup/install_texts.h"

namespace {


// Enables the shutdown privilege in the process token; false when the
// token cannot be opened or the privilege not granted.
bool EnableShutdownPrivilege() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) return false;
  const HandleHolder holder(token);
  TOKEN_PRIVILEGES privileges{};
  LookupPrivilegeValueW(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid);
  privileges.PrivilegeCount = 1;
  privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
  // AdjustTokenPrivileges succeeds even when it grants nothing and then sets
  // ERROR_NOT_ALL_ASSIGNED, so only the last error tells. It must be read before another API call
  // replaces it.
  return GetLastError() == ERROR_SUCCESS;
}

}  // namespace

BOOL C5thPage::OnSetActive() {
  PostWizardButtons(kFinishOnly);
  if (CWnd* cancel = SheetButton(IDCANCEL)) cancel->ShowWindow(SW_HIDE);
  SetLoadedStepCaptions();
  SetDlgItemTextW(IDC_RESTART, g_InstallTexts[IT_restart]);
  if (CWnd* finish = SheetButton(ID_WIZFINISH)) finish->SetWindowTextW(g_InstallTexts[IT_fin]);
  return CPropertyPage::OnSetActive();
}

void C5thPage::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  CheckDlgButton(IDC_RESTART, BST_CHECKED);
}

BOOL C5thPage::OnWizardFinish() {
  if (IsDlgButtonChecked(IDC_RESTART) != BST_CHECKED) return TRUE;
  if (!EnableShutdownPrivilege()) return FALSE;
  return ExitWindowsEx(EWX_REBOOT | EWX_FORCE, SHTDN_REASON_MAJOR_HARDWARE) ? TRUE : FALSE;
}
