/*
 * Adds the five member pages in wizard order and passes button flags to the sheet through its
 * message queue.
 */
#include "setup/install_sheet.h"

#include "platform/ui/app.h"
#include "platform/ui/messages.h"

CInstallSheet::CInstallSheet(std::u16string title, CWnd* parent, UINT selectPage)
    : CPropertySheet(std::move(title), parent, selectPage) {
  Mode = 0;
  AddPage(&Page1);
  AddPage(&Page2);
  AddPage(&Page3);
  AddPage(&Page4);
  AddPage(&Page5);
}

BOOL CInstallSheet::OnInitDialog() {
  const BOOL result = CPropertySheet::OnInitDialog();
  // Looked up after the base call, which sets up the sheet's controls.
  if (CWnd* help = CDialog::GetDlgItem(IDHELP)) help->ShowWindow(SW_HIDE);
  return result;
}

void PostWizardButtons(DWORD flags) {
  CWnd* sheet = AfxGetApp() != nullptr ? AfxGetApp()->m_pMainWnd : nullptr;
  // Without an application or main window the flags are dropped silently.
  if (sheet != nullptr) PostMessageW(sheet->GetSafeHwnd(), PSM_SETWIZBUTTONS, 0, static_cast<LPARAM>(flags));
}
