// The scan-driver object: the scanner interface's driver. Its operations
// come with the scan-driver installation; here it has the folders it starts
// from.
#pragma once

#include "setup/driver.h"

class CScanDriver : public CDriver {
 public:
  DWORD AddLocalDriver() override;
  DWORD RemoveLocalDriver() override;
  DWORD AddLocalPrinter() override;
  DWORD DeletePrinters() override;
  DWORD RemoveNetDriver() override { return 0; }
  DWORD CopyDriverFiles(int build) override;
  DWORD PrepareDriverInfo(int build) override;
  // Target: the Windows directory.
  DWORD GetInstallDirs(LPWSTR source, LPWSTR target) override;
};
