// The print-driver object: print drivers, printers, ports and tools. Its
// install and removal operations come with the print-driver installation
// and removal; here it has the folders it starts from and the opening of a
// driver key's security before the key is deleted.
#pragma once

#include "platform/win/registry/registry.h"
#include "setup/driver.h"

class CPrintDriver : public CDriver {
 public:
  DWORD AddLocalDriver() override { return 0; }
  DWORD RemoveLocalDriver() override;
  DWORD AddLocalPrinter() override { return 0; }
  DWORD DeletePrinters() override;
  DWORD RemoveNetDriver() override;
  DWORD CopyDriverFiles(int) override { return 0; }
  DWORD PrepareDriverInfo(int build) override;
  // Target: the printer-driver directory of this machine's environment.
  DWORD GetInstallDirs(LPWSTR source, LPWSTR target) override;

  // Gives the key a new DACL of two entries, full access for the
  // Administrators and the local system, inherited below; failures end it
  // quietly.
  void SetRegistryKeySecurity(HKEY key);
  // Does that to every key of the tree below HKEY_LOCAL_MACHINE\keyPath,
  // the deepest first; 0 when the key cannot be opened.
  int SetRegistryTreeSecurity(const std::u16string& keyPath);
};
