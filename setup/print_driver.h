// The print-driver object: print drivers, printers, ports and the package's
// tools. It installs the model's driver package and one printer (local on
// USB, or a network printer on its TCP/IP port), deploys the driver manager
// and the tools' shortcuts, and removes all of that again.
#pragma once

#include <string>
#include <vector>

#include "platform/win/registry/registry.h"
#include "setup/driver.h"
#include "setup/model_profile.h"

class CPrintDriver : public CDriver {
 public:
  DWORD AddLocalDriver() override { return 0; }
  // 0, the error of a driver that stays (the device then stays too), or
  // the error of the device removal.
  DWORD RemoveLocalDriver() override;
  DWORD AddLocalPrinter() override { return 0; }
  // 0; the error when the printer list cannot be read; or
  // ERROR_PRINTER_DRIVER_IN_USE when a printer of the model is still there.
  DWORD DeletePrinters() override;
  // 0 or the error of a driver that stays.
  DWORD RemoveNetDriver() override;
  DWORD CopyDriverFiles(int) override { return 0; }
  // 1 after filling the build's file set, tool folder and environment; 0
  // (nothing filled) when the folders cannot be told.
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

  // 0, or the error of the package folder.
  virtual DWORD AddDriverPackage();
  // 0, kPrinterStillMissing, or the error of the package folder.
  virtual DWORD InstallNetPrinterByPrintUi();
  virtual DWORD InstallLocalPrinterByPrintUi();

  // 0, kVersionNotSupported, kPrinterStillMissing or a Windows error.
  DWORD InstallPrintDriver(int build);
  DWORD KillRunningPrograms();
  void DeployDriverManager();
  LSTATUS WriteUninstallEntry();
  // 1 present, 0 not, or the error of the printer list.
  DWORD IsLocalPrinterPresent();
  DWORD IsNetPrinterPresent();
  DWORD IsLocalPrinterOnUsbPort();
  DWORD IsNetPrinterOnPort();
  // 0 with PortName set, kDeviceNotFound, or the failing WMI step's result.
  DWORD FindUsbPort();

  // Copies the status component into the data folder and runs its discovery
  // in the hosted runtime, which writes the printers found into the network
  // parameter file; nothing when the runtime cannot be hosted.
  void DiscoverNetworkPrinters();
  // Creates the TCP/IP port for the device entry in PortName, which then
  // holds the port's name. 0 (also for a port that exists), or a Windows
  // error: ERROR_INVALID_PARAMETER for an entry that names no port.
  DWORD AddTcpIpPort();

  void CreateWlanToolShortcut();
  void DeployStatusMonitor();
  void DeployStatusMonitorNet();
  void DeleteMonitorShortcuts();
  void DeleteMonitorFiles();
  void DeleteWlanToolShortcuts();

  // 0 or a Windows error.
  DWORD UninstallPrintDriver(int build);
  // Undoes what InstallPrintDriver of this object added: the printers it
  // added, and the build's drivers, files and package only when no printer
  // is left on them. 0 or a Windows error.
  DWORD RollBackPrintDriver(int build);
  void DeletePrinterByPrintUi(const std::u16string& name);
  DWORD DeleteDriverFiles(int build);
  // 0, or the error that kept the driver manager's entry or shortcut from
  // being put right (the query's, the registry's or the file system's).
  DWORD RemoveDriverManager();
  // 0 when the model's uninstall entry is not there (any more), else the
  // registry's error.
  LSTATUS DeleteUninstallEntry();
  static void ForceDeleteFile(LPCWSTR path);

  WCHAR PortName[MAX_PATH] = {};
  DriverFileSet BuildFiles;
  WCHAR ToolFolder[MAX_PATH] = {};
  WCHAR DriverEnvironment[MAX_PATH] = {};
  // The installer language file of the build's files (see PrepareDriverInfo).
  std::u16string InstallTextFile;
  // Notes the printers there now: a rollback leaves them. InstallPrintDriver
  // notes them first.
  void RememberPrinters();
  // The printers before this object's installation ran, for its rollback.
  std::vector<std::u16string> PrintersBeforeInstall;

 private:
  void StopProgram(const std::u16string& program);
  DWORD PrinterPresent(const std::u16string& driver, bool onPort);
  // Steps shared by both driver removals: the spooler's drivers (else their
  // keys), the pause and the notification area. 0, or the error of a driver
  // that stays: ERROR_PRINTER_DRIVER_IN_USE while a printer uses it.
  DWORD RemoveSpoolerDrivers(const WideList& names);
  // Deletes the file when it is there and notes whether it went.
  void DeleteNoted(const std::u16string& path);
  void DeployMonitor(const std::u16string& program, bool copyBeforeReadOnly);
  // The build's drivers are used by no printer.
  bool DriversUnused(int build);
  void RestartSpooler();
  // The driver, its files and package and the driver-manager check, with
  // their status lines; 0 or the error of the first step that failed. A
  // file or package that stays is passed over when the removal took
  // something away; a removal that took nothing away and left something
  // failed.
  DWORD RemoveBuildDriver(int build);

  // What the running removal took away, and the error of the first file it
  // had to leave.
  struct RemovalTally {
    bool removed = false;
    DWORD left = 0;
  };
  RemovalTally Removal;
};
