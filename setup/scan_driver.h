// The scan-driver object: the scanner interface (USB interface 1 of the
// multifunction printer) and the driver of the package's INF for it, or the
// package's own scan installer.
#pragma once

#include <string>
#include <vector>

#include "platform/devices/setupapi.h"
#include "platform/holders/device_info_holder.h"
#include "setup/driver.h"

// The description of the scanner driver in the package's INF.
inline constexpr char16_t kScannerDriverDescription[] = u"HQ HQ-5160dn SCAN";
constexpr DWORD kScanDriverDetailBytes = 2048;

class CScanDriver : public CDriver {
 public:
  DWORD AddLocalDriver() override;
  DWORD RemoveLocalDriver() override;
  DWORD AddLocalPrinter() override;
  DWORD DeletePrinters() override;
  DWORD RemoveNetDriver() override { return 0; }
  DWORD CopyDriverFiles(int build) override;
  // 1 prepared, 0 failed (the device set then stays empty).
  DWORD PrepareDriverInfo(int build) override;
  // Target: the Windows directory.
  DWORD GetInstallDirs(LPWSTR source, LPWSTR target) override;

  // 1 when the scanner interface is attached, else 0.
  DWORD IsScannerPresent();
  // 0, kVersionNotSupported, kDeviceNotFound or a Win32 error.
  DWORD InstallScanDriver(int build);
  // 0, the error of the scanner's removal, or else that of the final
  // folder check.
  DWORD UninstallScanDriver(int build);

  WCHAR ScanInfPath[MAX_PATH] = {};
  WCHAR ScanInstallerPath[MAX_PATH] = {};
  GUID InfClassGuid{};
  WCHAR InfClassName[MAX_PATH] = {};
  DeviceInfoHolder ScanDeviceSet;
  // The chosen driver's detail record, as long as the driver list reported.
  std::vector<BYTE> ScanDriverDetail;

 private:
  // The hardware id of ScanDriverDetail (empty when none was read).
  std::u16string ChosenHardwareId() const;
  // Walks ScanDeviceSet for the scanner interface.
  bool FindScanner(SP_DEVINFO_DATA& device);
};
