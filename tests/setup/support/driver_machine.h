// A simulated machine for the driver objects: the package under C:\pkg (its
// INF, the printer model's files and the tools), the installer as a 32-bit
// program started from there, the model's profile, the modelled outside
// programs and the multifunction printer plugged in on USB001.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/devices/sim/device_tree.h"
#include "platform/devices/sim/plug_and_play.h"
#include "platform/devices/sim/wmi_sim.h"
#include "platform/spooler/sim/spooler_admin.h"
#include "platform/win/process/sim/started_programs.h"
#include "platform/win/programs/sim/outside_programs.h"
#include "platform/win/shell/sim/com_security_sim.h"
#include "platform/win/sim/clock.h"
#include "platform/win/sim/machine.h"
#include "platform/win/sim/process_view.h"
#include "platform/win/sim/testing.h"
#include "platform/win/errors.h"
#include "platform/win/files.h"
#include "platform/win/strings.h"
#include "setup/install_texts.h"
#include "setup/model_profile.h"
#include "setup/print_driver.h"
#include "tests/platform/devices/support/driver_package.h"

class DriverMachine : public ::testing::Test {
 protected:
  DriverMachine() {
    SetProcess32BitView(true);
    ResetStartedProcessesForTesting();
    RegisterOutsidePrograms();
    ResetComSecurityForTesting();
    g_Profile = CModelProfile(u"D4710LW");
    WritePackageWithTools();
    InstallLanguage = LANGUAGE_NONE;
  }
  ~DriverMachine() override {
    SimulateWmiFailure(WmiStep::Connect, S_OK);
    SimulateWmiFailure(WmiStep::Query, S_OK);
    g_Profile = CModelProfile();
    SetProcess32BitView(false);
    ResetStartedProcessesForTesting();
    RegisterOutsidePrograms();
  }

  // The package with its tools as placeholders, made the current folder.
  static void WritePackageWithTools() {
    WriteDriverPackage();
    for (const char16_t* tool : {u"pnputil_x64.exe", u"pnputil_x32.exe", u"devcon.exe", u"devcon_x86.exe"}) {
      WriteMachineFile(u"C:\\pkg\\print\\file\\" + std::u16string(tool), "tool");
    }
    WriteMachineFile(u"C:\\pkg\\print\\pc\\amd64\\ScanInstall.exe", "tool");
    SetCurrentDirectoryW(u"C:\\pkg");
  }

  static void Plug(DWORD port = 1) {
    ASSERT_TRUE(PlugInDevice(MakeCompositePrinter(u"D471", u"004D", u"0001", u"P1", u"D4710LW", u"3E7D", port)));
  }

  // The network printer on the TCP/IP port of the address (made when missing).
  static DWORD InstallNetPrinter(CPrintDriver& driver, const char16_t* address) {
    SpoolerAddPort({address, u"TCP/IP", address});
    CopyTerminated(std::u16string_view(address), driver.PortName, MAX_PATH);
    return driver.InstallPrintDriver(kNetworkBuild);
  }

  // "program parameters" of every start since the last call, the program
  // without its folder.
  static std::vector<std::string> Starts() {
    std::vector<std::string> lines;
    for (const StartedProcess& start : StartedProcesses()) {
      const size_t slash = start.file.find_last_of(u"\\/");
      lines.push_back(Utf16ToUtf8(start.file.substr(slash == std::u16string::npos ? 0 : slash + 1)) + "|" +
                      Utf16ToUtf8(start.parameters));
    }
    return lines;
  }

  static std::vector<std::u16string> PrinterNames() {
    std::vector<std::u16string> names;
    for (const SpoolerPrinter& p : SpoolerListPrinters()) names.push_back(p.name + u"@" + p.portName);
    return names;
  }

  ScopedMachineRoot root_;
  VirtualClock clock_;
};
