/*
 * Packs a message box's arguments into one call record and returns the answer of the host in
 * force.
 */
#include "platform/ui/message_box.h"

#include "platform/ui/app.h"
#include "platform/ui/sim/host.h"

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  MessageBoxCall call{owner, text ? text : u"", caption ? caption : u"Error", type};
  return GetUiHost()->ShowMessageBox(call);
}

int AfxMessageBox(LPCWSTR text, UINT type) {
  CWinApp* app = AfxGetApp();
  // Without an application or a main window the box is shown with no owner.
  CWnd* owner = app ? app->m_pMainWnd : nullptr;
  return MessageBoxW(owner ? owner->GetSafeHwnd() : nullptr, text, app ? app->m_pszAppName.c_str() : u"", type);
}
