#include <gtest/gtest.h>

#include "platform/devices/sim/driver_store.h"
#include "platform/win/native_system_info.h"
#include "platform/win/registry/sim/registry_sim.h"
#include "platform/win/services/sim/services_sim.h"
#include "platform/win/sim/system_settings.h"
#include "setup/print_driver.h"
#include "tests/setup/support/driver_machine.h"

namespace {

using PrintRemoval = DriverMachine;

std::vector<std::u16string> InfFiles() {
  std::vector<std::u16string> names;
  for (const auto& entry : std::filesystem::directory_iterator(*MapWindowsPath(u"C:\\Windows\\INF"))) {
    names.push_back(entry.path().filename().u16string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(PrintRemoval, LocalRemovalDeletesThePrintersOfBothBuilds) {
  Plug();
  CPrintDriver local;
  ASSERT_EQ(local.InstallPrintDriver(kLocalBuild), 0u);
  CPrintDriver net;
  ASSERT_EQ(InstallNetPrinter(net, u"192.168.1.20"), 0u);
  // A driver name written in another case is the model's driver all the same.
  ASSERT_TRUE(SpoolerAddPrinter({u"Typed", u"d4710lw_net", u"192.168.1.20", 0, {}}));
  ASSERT_EQ(SpoolerListPrinters().size(), 3u);
  CPrintDriver removal;
  ASSERT_EQ(removal.UninstallPrintDriver(kLocalBuild), 0u);
  EXPECT_TRUE(SpoolerListPrinters().empty());
  // The network driver stays for its own removal.
  EXPECT_EQ(SpoolerListDrivers(u"Windows x64"), std::vector<std::u16string>{u"D4710LW_NET"});
}

// The spooler is stopped and started again before the driver goes: a
// running spooler's dependent service is stopped with it, and a spooler
// found stopped runs afterwards, the driver removed.
TEST_F(PrintRemoval, TheSpoolerIsRestartedBeforeTheDriverGoes) {
  for (const bool running : {true, false}) {
    SCOPED_TRACE(running ? "running, with a dependent" : "stopped");
    ScopedMachineRoot root;
    WritePackageWithTools();
    CPrintDriver install;
    ASSERT_EQ(InstallNetPrinter(install, u"192.168.1.20"), 0u);
    ASSERT_TRUE(SpoolerDeletePrinter(u"D4710LW_NET"));
    if (running) {
      PutService({u"Fax", u"Fax", SERVICE_DEMAND_START, SERVICE_RUNNING, {u"Spooler"}, {}, 0});
    } else {
      PutService({u"Spooler", u"Print Spooler", SERVICE_AUTO_START, SERVICE_STOPPED, {}, {}, 0});
    }
    CPrintDriver removal;
    EXPECT_EQ(removal.UninstallPrintDriver(kNetworkBuild), 0u);
    EXPECT_TRUE(ServiceRunning(u"Spooler"));
    EXPECT_FALSE(ServiceRunning(u"Fax"));
    EXPECT_TRUE(SpoolerListDrivers(u"Windows x64").empty());
  }
}

// The driver goes from the print environment of the Windows it runs on; a
// driver of the same name in another environment stays.
TEST_F(PrintRemoval, TheDriverGoesFromTheEnvironmentOfThePlatform) {
  const char16_t* environments[] = {u"Windows x64", u"Windows NT x86", u"Windows IA64"};
  struct Case {
    WORD architecture;
    const char16_t* removedFrom;
  } cases[] = {
      {PROCESSOR_ARCHITECTURE_AMD64, u"Windows x64"},
      {PROCESSOR_ARCHITECTURE_INTEL, u"Windows NT x86"},
      {PROCESSOR_ARCHITECTURE_IA64, u"Windows IA64"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.removedFrom));
    ScopedMachineRoot root;
    WritePackageWithTools();
    SetSimulatedVersion(6, 1, 7601);
    SetSimulatedProcessorArchitecture(c.architecture);
    for (const char16_t* environment : environments) {
      ASSERT_TRUE(SpoolerInstallDriver({u"D4710LW_NET", environment, u"", u"", u"", u"", {}}));
    }
    CPrintDriver removal;
    EXPECT_EQ(removal.UninstallPrintDriver(kNetworkBuild), 0u);
    for (const char16_t* environment : environments) {
      EXPECT_EQ(SpoolerListDrivers(environment).empty(), environment == std::u16string_view(c.removedFrom))
          << Utf16ToUtf8(environment);
    }
  }
  SetSimulatedProcessorArchitecture(PROCESSOR_ARCHITECTURE_AMD64);
}

TEST_F(PrintRemoval, RollbackKeepsAnEarlierPrinterAndItsDriver) {
  CPrintDriver earlier;
  ASSERT_EQ(InstallNetPrinter(earlier, u"192.168.1.20"), 0u);
  CPrintDriver failing;
  ASSERT_EQ(InstallNetPrinter(failing, u"192.168.1.21"), 0u);
  ASSERT_EQ(failing.RollBackPrintDriver(kNetworkBuild), 0u);
  EXPECT_EQ(PrinterNames(), std::vector<std::u16string>{u"D4710LW_NET@192.168.1.20"});
  EXPECT_EQ(SpoolerListDrivers(u"Windows x64"), std::vector<std::u16string>{u"D4710LW_NET"});
  EXPECT_EQ(StagedPackages().size(), 1u);

  // The first run's rollback finds its printer alone on the driver: all goes.
  ASSERT_EQ(earlier.RollBackPrintDriver(kNetworkBuild), 0u);
  EXPECT_TRUE(SpoolerListPrinters().empty());
  EXPECT_TRUE(SpoolerListDrivers(u"Windows x64").empty());
  EXPECT_TRUE(StagedPackages().empty());
}

TEST_F(PrintRemoval, TheDeviceRemovalsOwnResultNotAStaleError) {
  Plug();
  for (DWORD preset : {ERROR_PRINTER_DRIVER_IN_USE, DWORD{0}}) {
    CPrintDriver removal;
    removal.PrepareDriverInfo(kLocalBuild);
    SetLastError(preset);
    EXPECT_EQ(removal.RemoveLocalDriver(), 0u);
  }
  // The printer interface went with its queue; the composite device and the
  // scanner interface stay.
  const std::vector<DeviceNode> tree = LoadDeviceTree();
  ASSERT_EQ(tree.size(), 2u);
  EXPECT_EQ(tree[0].instanceId, u"USB\\VID_D471&PID_004D\\0001");
  EXPECT_EQ(tree[1].instanceId, u"USB\\VID_D471&PID_004D&MI_01\\7&0001&0&0001");
}

TEST_F(PrintRemoval, TheDriverManagerGoesOnlyWhenNoPrinterOfTheModelIsLeft) {
  CPrintDriver driver;
  ASSERT_EQ(driver.WriteUninstallEntry(), ERROR_SUCCESS);
  ASSERT_TRUE(SpoolerAddPrinter({u"Office", u"D4710LW_NET", u"192.168.1.20", 0, {}}));
  EXPECT_EQ(driver.RemoveDriverManager(), 0u);
  const std::u16string key = u"HKEY_LOCAL_MACHINE\\" + g_Profile.UninstallKeyWow64;
  RegistryKey root = LoadRegistry();
  EXPECT_NE(FindRegistryKey(root, key), nullptr);
  ASSERT_TRUE(SpoolerDeletePrinter(u"Office"));
  // A failing query is no answer: nothing is removed.
  SimulateWmiFailure(WmiStep::Query, static_cast<HRESULT>(0x80041001));
  EXPECT_EQ(driver.RemoveDriverManager(), 0x80041001u);
  root = LoadRegistry();
  EXPECT_NE(FindRegistryKey(root, key), nullptr);
  SimulateWmiFailure(WmiStep::Query, S_OK);
  EXPECT_EQ(driver.RemoveDriverManager(), 0u);
  root = LoadRegistry();
  EXPECT_EQ(FindRegistryKey(root, key), nullptr);
  EXPECT_EQ(driver.RemoveDriverManager(), 0u) << "an entry already gone";
}

TEST_F(PrintRemoval, AnEmptyProfileLeavesTheRegistryAlone) {
  ASSERT_TRUE(SpoolerInstallDriver({u"Other", u"Windows x64", u"", u"", u"", u"", {}}));
  const std::string before = RegistryToText(LoadRegistry());
  g_Profile = CModelProfile();  // as the first page's Cancel may find it
  g_Profile.NetDriverNames = {u""};  // a name that would make the key of all drivers
  CPrintDriver driver;
  EXPECT_NE(driver.WriteUninstallEntry(), ERROR_SUCCESS);
  driver.RemoveDriverManager();
  EXPECT_EQ(driver.UninstallPrintDriver(kNetworkBuild), 0u);
  EXPECT_EQ(RegistryToText(LoadRegistry()), before);
}

// Both builds' files share the driver folder and its "3": each removal
// takes its own build's files from both and leaves the other's.
TEST_F(PrintRemoval, EachBuildsDriverFilesGoFromBothDriverFolders) {
  const std::u16string folders[] = {u"C:\\Windows\\System32\\spool\\drivers\\x64\\",
                                    u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\"};
  // In name order, as the folders are listed.
  const std::vector<std::u16string> local = {u"D4710LW_DRV.DLL", u"D4710LW_PUI.DLL", u"D4710LW_RES_RU.DAT",
                                             u"D4710LW_UNIDRV.DLL"};
  const std::vector<std::u16string> network = {u"D4710LWN_DRV.DLL", u"D4710LWN_PUI.DLL", u"D4710LWN_RES_RUS.DAT",
                                               u"D4710LWN_UNIDRV.DLL"};
  for (const std::u16string& folder : folders) {
    for (const auto* files : {&local, &network}) {
      for (const std::u16string& file : *files) WriteMachineFile(folder + file, "driver file");
    }
  }
  auto left = [&](const std::u16string& folder) {
    std::vector<std::u16string> names;
    for (const auto& entry : std::filesystem::directory_iterator(*MapWindowsPath(folder))) {
      if (entry.is_regular_file()) names.push_back(entry.path().filename().u16string());
    }
    std::sort(names.begin(), names.end());
    return names;
  };
  CPrintDriver removal;
  ASSERT_EQ(removal.DeleteDriverFiles(kLocalBuild), 0u);
  for (const std::u16string& folder : folders) EXPECT_EQ(left(folder), network) << Utf16ToUtf8(folder);
  ASSERT_EQ(removal.DeleteDriverFiles(kNetworkBuild), 0u);
  for (const std::u16string& folder : folders) EXPECT_TRUE(left(folder).empty()) << Utf16ToUtf8(folder);
}

TEST_F(PrintRemoval, EveryOemInfOfTheModelWhateverItsNumber) {
  const std::string model = "[Version]\r\n[Strings]\r\nD4710LW_PRINT=\"d4710lw\"\r\n";
  for (const char16_t* name : {u"oem5", u"OEM1000", u"oem12"}) {
    WriteMachineFile(u"C:\\Windows\\INF\\" + std::u16string(name) + u".inf",
                     name == std::u16string(u"oem12") ? "[Strings]\r\nD4710LW_PRINT=Other\r\n" : model);
    WriteMachineFile(u"C:\\Windows\\INF\\" + std::u16string(name) + u".pnf", "pnf");
  }
  // The installer language file goes with the local build on 64-bit Windows.
  const std::u16string x64Language = u"C:\\Windows\\System32\\spool\\drivers\\x64\\VK\\D4710LW\\D4710LW_INSTALL.DAT";
  WriteMachineFile(x64Language, "texts");
  CPrintDriver removal;
  ASSERT_EQ(removal.DeleteDriverFiles(kLocalBuild), 0u);
  EXPECT_FALSE(MapWindowsPath(x64Language) && std::filesystem::exists(*MapWindowsPath(x64Language)));
  EXPECT_EQ(Starts(), (std::vector<std::string>{"pnputil_x64.exe| -f -d OEM5.INF", "pnputil_x64.exe| -f -d OEM1000.INF"}));
  EXPECT_EQ(InfFiles(), (std::vector<std::u16string>{u"oem12.inf", u"oem12.pnf"}));

  // Windows XP, 32-bit: the INF is deleted directly, no package tool runs.
  WriteMachineFile(u"C:\\Windows\\INF\\oem3.inf", model);
  SetSimulatedVersion(5, 1, 2600);
  SetSimulatedProcessorArchitecture(PROCESSOR_ARCHITECTURE_INTEL);
  ResetStartedProcessesForTesting();
  RegisterOutsidePrograms();
  const std::u16string x86Language = u"C:\\Windows\\System32\\spool\\drivers\\W32X86\\VK\\D4710LW\\D4710LW_INSTALL.DAT";
  WriteMachineFile(x86Language, "texts");
  CPrintDriver xp;
  ASSERT_EQ(xp.DeleteDriverFiles(kLocalBuild), 0u);
  EXPECT_EQ(xp.PlatformCode, 6);
  EXPECT_TRUE(std::filesystem::exists(*MapWindowsPath(x86Language)));
  EXPECT_TRUE(Starts().empty());
  EXPECT_EQ(InfFiles(), (std::vector<std::u16string>{u"oem12.inf", u"oem12.pnf"}));
  SetSimulatedProcessorArchitecture(PROCESSOR_ARCHITECTURE_AMD64);
}

}  // namespace
