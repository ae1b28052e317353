/*
 * Installs and removes the scanner's driver on a simulated machine and checks the device tree, the
 * staged packages and the programs started. The tests plug in the device, run CScanDriver from the
 * package folder and reload the tree to see what is bound. They also cover the fallback from the
 * INF's drivers to ScanInstall.exe and the errors passed back when a step fails.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/devices/cfgmgr32.h"
#include "platform/devices/sim/driver_store.h"
#include "platform/win/process/sim/machine_programs.h"
#include "setup/scan_driver.h"
#include "tests/setup/support/driver_machine.h"
#include "tests/support/file_size_limit.h"

namespace {

constexpr char16_t kScanner[] = u"USB\\VID_D471&PID_004D&MI_01\\7&0001&0&0001";

using ScanDriver = DriverMachine;

// The tree is static so that the returned pointer outlives the call. The next call replaces the
// tree, so use a result at once and do not keep it. The answer is null when the scanner is not in
// the tree.
const DeviceNode* Scanner() {
  static std::vector<DeviceNode> tree;
  tree = LoadDeviceTree();
  return FindNode(tree, kScanner);
}

TEST_F(ScanDriver, InstallsTheInfsScannerDriverAndRemovesTheInterface) {
  Plug();
  CScanDriver scan;
  EXPECT_EQ(scan.IsScannerPresent(), 1u);
  // The presence check leaves no device set open in the object.
  EXPECT_FALSE(scan.ScanDeviceSet.Valid());
  ASSERT_EQ(scan.InstallScanDriver(kLocalBuild), 0u);
  ASSERT_NE(Scanner(), nullptr);
  EXPECT_EQ(Scanner()->problem, kProblemNone);
  EXPECT_EQ(Scanner()->driverDescription, u"HQ HQ-5160dn SCAN");
  EXPECT_EQ(std::u16string(scan.ScanInstallerPath), u"C:\\pkg\\print\\pc\\amd64\\ScanInstall.exe");
  // The installer's path is filled in, but the INF's driver was enough and nothing was started.
  EXPECT_TRUE(Starts().empty());

  // Working already: nothing is changed, no installer is started.
  CScanDriver again;
  EXPECT_EQ(again.AddLocalDriver(), 0u);
  EXPECT_EQ(StagedPackages().size(), 1u);

  // A device list that cannot be written keeps the scanner: the removal's
  // error is the step's.
  {
    CScanDriver failing;
    // The limit holds only to the end of this block, so the removal further down can write the
    // device list again.
    FileSizeLimit limit(16);
    EXPECT_EQ(failing.UninstallScanDriver(kLocalBuild), static_cast<DWORD>(ERROR_WRITE_FAULT));
  }
  ASSERT_NE(Scanner(), nullptr);

  CScanDriver removal;
  EXPECT_EQ(removal.UninstallScanDriver(kLocalBuild), 0u);
  EXPECT_EQ(Scanner(), nullptr);
  // Only the scanner's node went; the other three stay.
  EXPECT_EQ(LoadDeviceTree().size(), 3u);
  DEVINST root = 0;
  ASSERT_EQ(CM_Locate_DevNodeW(&root, nullptr, 0), CR_SUCCESS);
  // The removal took the node, not the plugged-in device, so enumerating from the root brings the
  // scanner back.
  ASSERT_EQ(CM_Reenumerate_DevNode(root, 0), CR_SUCCESS);
  ASSERT_NE(Scanner(), nullptr);
  EXPECT_EQ(Scanner()->driverInf, u"oem0.inf");  // the stored driver is bound again
}

TEST_F(ScanDriver, TheDescribedDriverIsTakenWhereverItStandsInTheInf) {
  std::string inf = kPackageInfText;
  // Another driver after the scanner's, fitting no device.
  const size_t after = inf.find("\r\n", inf.find("\"HQ HQ-5160dn SCAN\"")) + 2;
  // The position lies just past the line break that ends the scanner's line, so the new model
  // becomes a whole line of its own.
  inf.insert(after, "\"Other\" = Scan_Install, USB\\VID_0000&PID_0000\r\n");
  WriteDriverPackage(inf);
  Plug();
  CScanDriver scan;
  ASSERT_EQ(scan.InstallScanDriver(kLocalBuild), 0u);
  EXPECT_TRUE(Starts().empty());
  ASSERT_NE(Scanner(), nullptr);
  EXPECT_EQ(Scanner()->driverDescription, u"HQ HQ-5160dn SCAN");
}

TEST_F(ScanDriver, WithoutTheDescribedDriverTheLastOneIsTriedThenTheInstaller) {
  std::string inf = kPackageInfText;
  // The scanner's model is not there; the INF's last driver fits no device.
  const size_t at = inf.find("\"HQ HQ-5160dn SCAN\"");
  // The replaced stretch stops before the line break, which keeps the INF's following lines
  // intact.
  inf.replace(at, inf.find("\r\n", at) - at, "\"Other\" = Scan_Install, USB\\VID_0000&PID_0000");
  WriteDriverPackage(inf);
  Plug();
  CScanDriver scan;
  ASSERT_EQ(scan.InstallScanDriver(kLocalBuild), 0u);
  // The install succeeded only because the installer was started after the INF's driver did not
  // fit.
  EXPECT_EQ(Starts(), std::vector<std::string>{"ScanInstall.exe|"});
  EXPECT_EQ(Scanner()->driverInf, u"scaninstall.inf");

  ASSERT_TRUE(UnplugDevice(u"USB\\VID_D471&PID_004D\\0001"));
  Plug();
  ResetStartedProcessesForTesting();
  RegisterOutsidePrograms();
  SetProgramOutcome(u"ScanInstall", ModelOutcome::CannotStart);
  // With no driver that fits and an installer that cannot start, the start's error becomes the
  // step's result.
  EXPECT_EQ(scan.AddLocalDriver(), static_cast<DWORD>(ERROR_BAD_EXE_FORMAT));
}

// The id must match as a whole and in any case. A matching id in second place does not count, nor
// does one with a further part such as &X at its end.
TEST_F(ScanDriver, OnlyTheFirstHardwareIdCounts) {
  struct Case {
    std::vector<std::u16string> ids;
    DWORD present;
  } cases[] = {
      {{u"USB\\VID_D471&PID_004D&REV_0001&MI_01"}, 1},
      {{u"usb\\vid_d471&pid_004d&rev_0001&mi_01"}, 1},
      {{u"USB\\VID_D471&PID_004D&MI_01", u"USB\\VID_D471&PID_004D&REV_0001&MI_01"}, 0},
      {{u"USB\\VID_D471&PID_004D&REV_0001&MI_01&X"}, 0},
  };
  for (const Case& c : cases) {
    // A fresh root for each case keeps the device of the case before out of the count; the package
    // and the current directory must therefore be set up again.
    ScopedMachineRoot root;
    WriteDriverPackage();
    SetCurrentDirectoryW(u"C:\\pkg");
    DeviceNode node;
    node.instanceId = u"USB\\SCANNER\\1";
    node.hardwareIds = c.ids;
    node.problem = kProblemFailedInstall;
    ASSERT_TRUE(AddOrReplaceDevice(node));
    CScanDriver scan;
    EXPECT_EQ(scan.IsScannerPresent(), c.present);
    if (c.present == 0) {
      EXPECT_EQ(scan.InstallScanDriver(kLocalBuild), kDeviceNotFound);
    }
  }
}

TEST_F(ScanDriver, NothingAttachedOrNoInf) {
  CScanDriver scan;
  EXPECT_EQ(scan.IsScannerPresent(), 0u);
  // With no scanner there is nothing to remove, which counts as success, while an install needs
  // the device and reports it missing.
  EXPECT_EQ(scan.UninstallScanDriver(kLocalBuild), 0u);
  EXPECT_EQ(scan.InstallScanDriver(kLocalBuild), kDeviceNotFound);
  Plug();
  SetCurrentDirectoryW(u"C:\\Windows");  // no package here: no INF, no class, no devices
  EXPECT_EQ(scan.PrepareDriverInfo(0), 0u);
  EXPECT_EQ(scan.InstallScanDriver(kLocalBuild), kDeviceNotFound);
}

}  // namespace
