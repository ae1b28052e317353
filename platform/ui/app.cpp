/*
 * Keeps a pointer to the current application object, set by its constructor, and runs that object
 * through start-up and exit. The object must exist before AfxWinMain is called, which otherwise
 * answers -1.
 */
#include "platform/ui/app.h"

#include "platform/win/strings.h"

#include "platform/ui/sim/help.h"
#include "platform/ui/sim/host.h"
#include "platform/ui/sim/testing.h"
#include "platform/win/sim/file_size_signal.h"

namespace {
CWinApp* g_app = nullptr;
}

CWinApp::CWinApp(std::u16string appName) : m_pszAppName(std::move(appName)) { g_app = this; }

CWinApp::~CWinApp() {
  // An object that another has replaced as current must not clear its successor.
  if (g_app == this) g_app = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return 0; }

CWinApp* AfxGetApp() { return g_app; }

int AfxWinMain() {
  IgnoreFileSizeSignal();
  CWinApp* app = AfxGetApp();
  if (!app) return -1;
  // Either answer leads straight to ExitInstance, since no message loop follows.
  app->InitInstance();
  return app->ExitInstance();
}

void CWinApp::SetRegistryKey(LPCWSTR companyName) { m_pszRegistryKey = WideView(companyName); }

void AfxEnableControlContainer() {}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
  return init && init->dwSize == sizeof(INITCOMMONCONTROLSEX) ? TRUE : FALSE;
}

void ResetUiForTesting() {
  ResetResourcesForTesting();
  ResetTimersForTesting();
  ResetMessagesForTesting();
  ResetWinHelpForTesting();
  SetUiHost(nullptr);
  g_app = nullptr;
}
