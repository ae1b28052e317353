/*
 * Sets up the common controls and the resources, then runs the finder's dialog modally.
 */
#include "ipfinder/app.h"

#include "ipfinder/dialog.h"
#include "ipfinder/resources.h"
#include "platform/ui/resources.h"

namespace {

constexpr DWORD ICC_WIN95_CLASSES = 0x000000FF;

}  // namespace

BOOL CipfinderApp::InitInstance() {
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  CWinApp::InitInstance();
  // Must come before the dialog is built, because its constructor loads the icon.
  RegisterProgramResources(ProgramResourceText());

  CipfinderDlg dialog;
  m_pMainWnd = &dialog;
  dialog.DoModal();
  m_pMainWnd = nullptr;
  return FALSE;
}
