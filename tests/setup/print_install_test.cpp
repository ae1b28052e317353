#include <gtest/gtest.h>

#include <cstring>

#include "platform/devices/cfgmgr32.h"
#include "platform/devices/sim/driver_store.h"
#include "platform/win/errors.h"
#include "platform/win/native_system_info.h"
#include "platform/win/sim/system_settings.h"
#include "platform/win/process/sim/machine_programs.h"
#include "platform/win/registry/sim/registry_sim.h"
#include "platform/win/services/sim/services_sim.h"
#include "setup/install_paths.h"
#include "setup/print_driver.h"
#include "tests/setup/support/driver_machine.h"

namespace {

constexpr char16_t kUninstallKey[] =
    u"HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\D4710LW Driver Manager";
constexpr char16_t kLocalDriverKey[] =
    u"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\Windows x64\\Drivers\\Version-3\\"
    u"D4710LW";

using PrintInstall = DriverMachine;

// A value of the uninstall entry as "type:content"; a string must hold its
// terminating null.
std::string EntryValue(const char16_t* name) {
  HKEY key = nullptr;
  const std::u16string_view path = std::u16string_view(kUninstallKey).substr(sizeof "HKEY_LOCAL_MACHINE");
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, std::u16string(path).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return "no entry";
  }
  DWORD type = 0;
  BYTE data[520] = {};
  DWORD size = sizeof data;
  const LSTATUS read = RegQueryValueExW(key, name, nullptr, &type, data, &size);
  RegCloseKey(key);
  if (read != ERROR_SUCCESS) return "missing";
  if (type == REG_DWORD && size == sizeof(DWORD)) {
    DWORD number = 0;
    std::memcpy(&number, data, sizeof number);
    return "dword:" + std::to_string(number);
  }
  const std::u16string text(reinterpret_cast<const char16_t*>(data), size / sizeof(char16_t));
  if (type != REG_SZ || text.empty() || text.back() != u'\0') return "type " + std::to_string(type);
  return "sz:" + Utf16ToUtf8(text.substr(0, text.size() - 1));
}

bool KeyExists(const char16_t* path) {
  RegistryKey root = LoadRegistry();
  return FindRegistryKey(root, path) != nullptr;
}

TEST_F(PrintInstall, LocalRoundTripLeavesWhatRemovalKeeps) {
  // The monitor as setup copied it before the driver's installation.
  WriteMachineFile(ToolFolderPath(u"monitor") + u"\\" + g_Profile.UsbFileSet.MonitorExeCn, "program");
  Plug();
  CPrintDriver install;
  ASSERT_EQ(install.InstallPrintDriver(kLocalBuild), 0u);
  EXPECT_EQ(PrinterNames(), std::vector<std::u16string>{u"D4710LW@USB001"});
  EXPECT_EQ(std::u16string(install.PortName), u"USB001");
  EXPECT_EQ(EntryValue(u"DisplayName"), "sz:D4710LW Driver Manager");
  EXPECT_EQ(EntryValue(u"Publisher"), "sz:H&Q");
  EXPECT_EQ(EntryValue(u"NoModify"), "dword:0");
  EXPECT_EQ(EntryValue(u"NoRepair"), "dword:0");
  EXPECT_EQ(EntryValue(u"UninstallString"), "sz:C:\\Program Files (x86)\\VK\\D4710LWDriver\\Setup.exe");
  EXPECT_TRUE(KeyExists(kLocalDriverKey));
  // The plug-ins' data folder, although no language was chosen to write there.
  EXPECT_NE(GetFileAttributesW(u"C:\\Program Files (x86)\\VK\\D4710LW"), INVALID_FILE_ATTRIBUTES);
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

  // A second installation finds the printer on its port: no driver tool runs;
  // the running monitor is ended from the snapshot, the rest by taskkill, and
  // the monitor started again.
  ResetStartedProcessesForTesting();
  RegisterOutsidePrograms();
  CPrintDriver twice;
  ASSERT_EQ(twice.InstallPrintDriver(kLocalBuild), 0u);
  EXPECT_EQ(Starts(), (std::vector<std::string>{"taskkill| /f /im D4710LW_WifiPrep.exe",
                                                "taskkill| /f /im D4710LW_monitor.EXE",
                                                "taskkill| /f /im D4710LW_WifiPrep.exe", "D4710LW_monitor.EXE|",
                                                "D4710LW_monitor.EXE|"}));
  EXPECT_EQ(PrinterNames(), std::vector<std::u16string>{u"D4710LW@USB001"});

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

namespace {

TEST_F(PrintInstall, NetworkPrintersOfOneModelAndTheirRemovalAsModeTwoDoes) {
  for (const char16_t* address : {u"192.168.1.20", u"192.168.1.21"}) {
    CPrintDriver install;
    ASSERT_EQ(InstallNetPrinter(install, address), 0u);
  }
  EXPECT_EQ(PrinterNames(), (std::vector<std::u16string>{u"D4710LW_NET@192.168.1.20", u"D4710LW_NET (Copy 1)@192.168.1.21"}));
  // Installing on a port that already has the printer changes nothing.
  CPrintDriver again;
  ASSERT_EQ(InstallNetPrinter(again, u"192.168.1.20"), 0u);
  EXPECT_EQ(SpoolerListPrinters().size(), 2u);

  // The network removal deletes no printer, and the driver that they use
  // stays with them, its key too: the removal fails and changes nothing.
  CPrintDriver removal;
  EXPECT_EQ(removal.UninstallPrintDriver(kNetworkBuild), ERROR_PRINTER_DRIVER_IN_USE);
  EXPECT_EQ(SpoolerListPrinters().size(), 2u);
  EXPECT_EQ(SpoolerListDrivers(u"Windows x64"), std::vector<std::u16string>{u"D4710LW_NET"});
  EXPECT_EQ(StagedPackages().size(), 1u);
  EXPECT_TRUE(KeyExists(kUninstallKey));

  // Mode 2 runs the local removal first, which deletes the printers of both
  // builds; then the network driver goes.
  CPrintDriver local;
  ASSERT_EQ(local.UninstallPrintDriver(kLocalBuild), 0u);
  EXPECT_TRUE(SpoolerListPrinters().empty());
  CPrintDriver network;
  ASSERT_EQ(network.UninstallPrintDriver(kNetworkBuild), 0u);
  EXPECT_TRUE(SpoolerListDrivers(u"Windows x64").empty());
  EXPECT_TRUE(StagedPackages().empty());
  EXPECT_FALSE(KeyExists(kUninstallKey));
}

TEST_F(PrintInstall, EachOutsideProgramWorkingDoingNothingOrFailing) {
  struct Case {
    const char16_t* program;
    ModelOutcome outcome;
    DWORD result;
    size_t packages;
  } cases[] = {
      {u"pnputil_x64", ModelOutcome::DoNothing, 0, 0},    // printui installs the printer instead
      {u"pnputil_x64", ModelOutcome::CannotStart, 0, 0},
      {u"rundll32", ModelOutcome::DoNothing, 0, 1},        // Plug and Play added the printer already
      {u"devcon", ModelOutcome::Fail, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.program));
    ScopedMachineRoot root;
    WritePackageWithTools();
    Plug();
    ResetStartedProcessesForTesting();
    RegisterOutsidePrograms();
    ASSERT_TRUE(SetProgramOutcome(c.program, c.outcome));
    CPrintDriver install;
    EXPECT_EQ(install.InstallPrintDriver(kLocalBuild), c.result);
    EXPECT_EQ(StagedPackages().size(), c.packages);
    EXPECT_EQ(PrinterNames(), std::vector<std::u16string>{u"D4710LW@USB001"});
  }
}

TEST_F(PrintInstall, NoPrinterWithoutTheToolsOrTheDevice) {
  // Neither the package tool nor printui works: the printer is missing.
  Plug();
  SetProgramOutcome(u"pnputil_x64", ModelOutcome::Fail);
  SetProgramOutcome(u"rundll32", ModelOutcome::DoNothing);
  CPrintDriver install;
  EXPECT_EQ(install.InstallPrintDriver(kLocalBuild), kPrinterStillMissing);
  EXPECT_TRUE(SpoolerListPrinters().empty());
  EXPECT_FALSE(KeyExists(kUninstallKey));

  // No USB printer attached: printui runs with an empty port and is refused.
  ScopedMachineRoot fresh;
  WriteDriverPackage();
  SetCurrentDirectoryW(u"C:\\pkg");
  ResetStartedProcessesForTesting();
  RegisterOutsidePrograms();
  CPrintDriver unplugged;
  EXPECT_EQ(unplugged.FindUsbPort(), kDeviceNotFound);
  EXPECT_EQ(unplugged.InstallPrintDriver(kLocalBuild), kPrinterStillMissing);
  ASSERT_GT(Starts().size(), 4u);
  EXPECT_EQ(Starts()[4],
            "rundll32| printui.dll,PrintUIEntry /if /b \"D4710LW\"\t/f \"C:\\pkg\\print\\D4710LW_PrinterINF.INF\" /r "
            "\"\" /m \"D4710LW\"");
}

// The tools of the Windows the installer runs on: the 32-bit ones on 32-bit
// Windows; before Vista no package tool at all, the driver update alone.
TEST_F(PrintInstall, EachWindowsRunsItsOwnTools) {
  struct Case {
    const char* name;
    DWORD major, minor;
    WORD architecture;
    BYTE platformCode;
    std::vector<std::string> tools;  // the starts after the two taskkills
    const char16_t* environment;
  } cases[] = {
      {"Windows 7, 32-bit", 6, 1, PROCESSOR_ARCHITECTURE_INTEL, 10,
       {"pnputil_x32.exe| -i -a \"C:\\pkg/print/D4710LW_PrinterINF.INF\"",
        "devcon_x86.exe| update \"C:\\pkg\\print\\D4710LW_PrinterINF.INF\" \"USBPRINTD4710LW3E7D\""},
       u"Windows NT x86"},
      {"Windows XP", 5, 1, PROCESSOR_ARCHITECTURE_INTEL, 6,
       {"devcon_x86.exe| update \"C:\\pkg\\print\\D4710LW_PrinterINF.INF\" \"USBPRINTD4710LW3E7D\""},
       u"Windows NT x86"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedMachineRoot root;
    WritePackageWithTools();
    SetSimulatedVersion(c.major, c.minor, 7601);
    SetSimulatedProcessorArchitecture(c.architecture);
    ResetStartedProcessesForTesting();
    RegisterOutsidePrograms();
    Plug();
    CPrintDriver install;
    EXPECT_EQ(install.InstallPrintDriver(kLocalBuild), 0u);
    EXPECT_EQ(install.PlatformCode, c.platformCode);
    const std::vector<std::string> starts = Starts();
    ASSERT_GE(starts.size(), 2 + c.tools.size());
    EXPECT_EQ(std::vector<std::string>(starts.begin() + 2, starts.begin() + 2 + static_cast<long>(c.tools.size())), c.tools);
    EXPECT_EQ(SpoolerListDrivers(c.environment), std::vector<std::u16string>{u"D4710LW"});
  }
  SetSimulatedProcessorArchitecture(PROCESSOR_ARCHITECTURE_AMD64);
}

TEST_F(PrintInstall, PresenceIsCaseSensitiveAndOnlyOneCounts) {
  ASSERT_TRUE(SpoolerAddPrinter({u"A", u"d4710lw", u"USB001", 0, {}}));
  ASSERT_TRUE(SpoolerAddPrinter({u"B", u"D4710LW_NET", u"192.168.1.20", 0, {}}));
  CPrintDriver driver;
  EXPECT_EQ(driver.IsLocalPrinterPresent(), 0u);
  EXPECT_EQ(driver.IsNetPrinterPresent(), 1u);
  EXPECT_EQ(driver.IsNetPrinterOnPort(), 0u);
  CopyTerminated(std::u16string_view(u"192.168.1.20"), driver.PortName, MAX_PATH);
  EXPECT_EQ(driver.IsNetPrinterOnPort(), 1u);
  ASSERT_TRUE(SpoolerAddPrinter({u"C", u"D4710LW", u"USB002", 0, {}}));
  EXPECT_EQ(driver.IsLocalPrinterPresent(), 1u);
  EXPECT_EQ(driver.IsLocalPrinterOnUsbPort(), 0u);  // no USB printer: the port stays as it was

  PutService({u"Spooler", u"Print Spooler", SERVICE_AUTO_START, SERVICE_STOPPED, {}, {}, 0});
  EXPECT_EQ(driver.IsLocalPrinterPresent(), RPC_S_SERVER_UNAVAILABLE);
  g_Profile = CModelProfile(u"D4710LW2");  // no driver names: nothing matches
  EXPECT_EQ(driver.IsNetPrinterPresent(), 0u);
}

}  // namespace
