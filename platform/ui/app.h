// The application object of the class library and the start-up of the
// common controls.
#pragma once

#include <string>

#include "platform/ui/window.h"

class CWinApp : public CCmdTarget {
 public:
  // The one application object of the process; it makes itself current.
  explicit CWinApp(std::u16string appName = u"");
  ~CWinApp() override;
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  // False ends the program at once, true would run a message loop, which
  // a program whose main window is a modal dialog never asks for.
  virtual BOOL InitInstance();
  virtual int ExitInstance();

  // Names the company key under which the application's profile settings
  // would be kept; the key is only recorded here.
  void SetRegistryKey(LPCWSTR companyName);

  CWnd* m_pMainWnd = nullptr;
  std::u16string m_pszAppName;
  std::u16string m_pszRegistryKey;
};

// ActiveX controls are not hosted here; kept so that start-up reads as usual.
void AfxEnableControlContainer();

CWinApp* AfxGetApp();

// Runs the application object's start-up and answers the exit code.
int AfxWinMain();

struct INITCOMMONCONTROLSEX {
  DWORD dwSize;
  DWORD dwICC;
};
// Every control class is always there; only the structure is checked.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);
