// The installer's application object: single instance, its own folder as
// the current directory, .NET 4 installed when missing, then the wizard.
#pragma once

#include "platform/holders/holder.h"
#include "platform/ui/app.h"

class CpkgSetupApp : public CWinApp {
 public:
  CpkgSetupApp();
  BOOL InitInstance() override;
  // 1 when a step of the wizard's job failed or another installer was
  // running, else 0.
  int ExitInstance() override;

  // The key "Software\Microsoft\.NETFramework\policy\v4.0" with its value
  // "30319", whatever the value holds.
  static bool IsDotNet4Installed();
  // Runs the package's .NET 4 installer and waits for it when the runtime
  // is missing.
  static void InstallDotNet4();
  // Makes the program's folder the current directory; false (and nothing
  // changed) when the program's path does not fit.
  static bool EnterProgramFolder();

 private:
  HandleHolder m_instanceMutex;
  int m_exitCode = 0;
};
