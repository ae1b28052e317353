#include <gtest/gtest.h>

#include "platform/devices/cfgmgr32.h"
#include "platform/devices/sim/driver_store.h"
#include "platform/win/errors.h"
#include "platform/win/process/sim/machine_programs.h"
#include "platform/win/registry/sim/registry_sim.h"
#include "setup/print_driver.h"
#include "tests/setup/support/driver_machine.h"

namespace {

constexpr char16_t kUninstallKey[] =
    u"HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\D4710LW Driver Manager";
constexpr char16_t kLocalDriverKey[] =
    u"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\Windows x64\\Drivers\\Version-3\\"
    u"D4710LW";

using PrintInstall = DriverMachine;

bool KeyExists(const char16_t* path) {
  RegistryKey root = LoadRegistry();
  return FindRegistryKey(root, path) != nullptr;
}

TEST_F(PrintInstall, LocalRoundTripLeavesWhatRemovalKeeps) {
  Plug();
  CPrintDriver install;
  ASSERT_EQ(install.InstallPrintDriver(kLocalBuild), 0u);
  EXPECT_EQ(PrinterNames(), std::vector<std::u16string>{u"D4710LW@USB001"});
  EXPECT_EQ(std::u16string(install.PortName), u"USB001");
  EXPECT_TRUE(KeyExists(kUninstallKey));
  EXPECT_TRUE(KeyExists(kLocalDriverKey));
  ASSERT_EQ(StagedPackages().size(), 1u);
  // The package tool staged the package and Plug and Play gave the printer
  // its queue at once; the update finds no device of its id and printui is
  // not needed. Both programs were stopped by taskkill, twice.
  const std::vector<std::string> expected{
      "taskkill| /f /im D4710LW_monitor.EXE",
      "taskkill| /f /im D4710LW_WifiPrep.exe",
      "pnputil_x64.exe| -i -a \"C:\\pkg/print/D4710LW_PrinterINF.INF\"",
      "devcon.exe| update \"C:\\pkg\\print\\D4710LW_PrinterINF.INF\" \"USBPRINTD4710LW3E7D\"",
      "taskkill| /f /im D4710LW_monitor.EXE",
      "taskkill| /f /im D4710LW_WifiPrep.exe",
      "D4710LW_monitor.EXE|",
      "D4710LW_monitor.EXE|",
  };
  EXPECT_EQ(Starts(), expected);

  ResetStartedProcessesForTesting();
  RegisterOutsidePrograms();
  CPrintDriver removal;
  ASSERT_EQ(removal.UninstallPrintDriver(kLocalBuild), 0u);
  EXPECT_TRUE(SpoolerListPrinters().empty());
  EXPECT_FALSE(KeyExists(kLocalDriverKey));
  EXPECT_FALSE(KeyExists(kUninstallKey));
  EXPECT_TRUE(StagedPackages().empty());
  // The printer's device came back with the re-enumeration, without its
  // driver; the scanner interface was never touched.
  const std::vector<DeviceNode> tree = LoadDeviceTree();
  ASSERT_EQ(tree.size(), 4u);
  EXPECT_EQ(FindNode(tree, u"USBPRINT\\D4710LW\\7&0001&0&USB001")->problem, kProblemFailedInstall);
  EXPECT_EQ(Starts().back(), "pnputil_x64.exe| -f -d OEM0.INF");
}

}  // namespace
