/*
 * Checks how CPrintDriver derives the USB port from Plug and Play ids and how it ends the
 * printer's running programs. FindUsbPort needs a USB printer interface with the model's vendor
 * and product id and a queue entity of the model, asks WMI on the way, and leaves the port in
 * PortName. The tests vary the simulated devices, WMI failures and processes and compare the
 * results.
 */
#include <gtest/gtest.h>

#include "platform/devices/wbemcli.h"
#include "platform/win/process/sim/machine_programs.h"
#include "setup/print_driver.h"
#include "tests/setup/support/driver_machine.h"

namespace {

using UsbPort = DriverMachine;

// A failed ASSERT leaves just this helper, so the calling test would go on with the node missing.
void AddNode(const std::u16string& id, const std::u16string& firstHardwareId, bool printerInterface) {
  DeviceNode node;
  node.instanceId = id;
  node.hardwareIds = {firstHardwareId};
  if (printerInterface) node.interfaces.push_back({kGuidDevInterfaceUsbPrint, u"\\\\?\\usb#" + id});
  ASSERT_TRUE(AddOrReplaceDevice(node));
}

// The port number is read from the digits after the last USB and stops at the first other
// character: USB1A2 gives 1, so USB001, while USBX12 has no digit there and gives USB000. Vendor,
// product, enumerator and model must match, though not in case.
TEST_F(UsbPort, TheQueuesIdGivesThePort) {
  struct Case {
    const char16_t* interfaceId;  // first hardware id of the USB printer interface
    const char16_t* queueId;      // a Plug and Play entity's id
    DWORD result;
    const char16_t* port;
  } cases[] = {
      {u"USB\\VID_D471&PID_004D&REV_0001&MI_00", u"USBPRINT\\D4710LW\\7&1&0&USB012", 0, u"USB012"},
      {u"usb\\vid_d471&pid_004d", u"usbprint\\d4710lw\\7&1&0&USB007", 0, u"USB007"},
      {u"USB\\VID_D471&PID_004D", u"USBPRINT\\D4710LW\\7&1&0&USBX12", 0, u"USB000"},
      {u"USB\\VID_D471&PID_004D", u"USBPRINT\\D4710LW\\7&1&0&USB1A2", 0, u"USB001"},
      {u"USB\\VID_D471&PID_004E", u"USBPRINT\\D4710LW\\7&1&0&USB001", kDeviceNotFound, u"kept"},
      {u"USB\\VID_D472&PID_004D", u"USBPRINT\\D4710LW\\7&1&0&USB001", kDeviceNotFound, u"kept"},
      {u"USB\\VID_D471&PID_004D", u"USB\\D4710LW\\7&1&0&USB001", kDeviceNotFound, u"kept"},
      {u"USB\\VID_D471&PID_004D", u"USBPRINT\\OTHER\\7&1&0&USB001", kDeviceNotFound, u"kept"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.queueId));
    ScopedMachineRoot root;
    AddNode(u"USB\\IF\\1", c.interfaceId, true);
    AddNode(c.queueId, u"USBPRINT\\X", false);
    CPrintDriver driver;
    // A value set beforehand shows that a failed search leaves PortName alone.
    CopyTerminated(std::u16string_view(u"kept"), driver.PortName, MAX_PATH);
    EXPECT_EQ(driver.FindUsbPort(), c.result);
    EXPECT_EQ(std::u16string(driver.PortName), c.port);
  }
}

TEST_F(UsbPort, AFailedWmiStepAnswersItsResult) {
  Plug();
  CPrintDriver driver;
  SimulateWmiFailure(WmiStep::Connect, WBEM_E_FAILED);
  EXPECT_EQ(driver.FindUsbPort(), static_cast<DWORD>(WBEM_E_FAILED));
  // Connecting comes before the query, so its failure must be lifted for the query's to show.
  SimulateWmiFailure(WmiStep::Connect, S_OK);
  SimulateWmiFailure(WmiStep::Query, WBEM_E_INVALID_QUERY);
  EXPECT_EQ(driver.FindUsbPort(), static_cast<DWORD>(WBEM_E_INVALID_QUERY));
  SimulateWmiFailure(WmiStep::Query, S_OK);
  // COM security set once already counts as set.
  EXPECT_EQ(driver.FindUsbPort(), 0u);
  EXPECT_EQ(driver.FindUsbPort(), 0u);
  g_Profile = CModelProfile(u"D4710LW2");  // an empty product id matches no device
  EXPECT_EQ(driver.FindUsbPort(), kDeviceNotFound);
}

// Names are matched in the process snapshot as case-sensitive substrings. When nothing matches,
// two taskkill starts follow, and a program under another name survives them.
TEST_F(UsbPort, RunningProgramsAreEndedByNameOrByTaskkill) {
  struct Case {
    std::vector<const char16_t*> running;
    size_t taskkills;
    size_t left;
  } cases[] = {
      {{}, 2, 0},
      // A prefix before the name still contains it: ended from the snapshot.
      {{u"C:\\x\\xD4710LW_monitor.EXE", u"C:\\x\\D4710LW_WifiPrep.exe"}, 0, 0},
      // Another case is not found in the snapshot; taskkill ends it.
      {{u"C:\\x\\d4710lw_monitor.exe"}, 2, 0},
      {{u"C:\\x\\notepad.exe"}, 2, 1},
  };
  for (const Case& c : cases) {
    ScopedMachineRoot root;
    ResetStartedProcessesForTesting();
    RegisterOutsidePrograms();
    for (const char16_t* program : c.running) AddRunningProcess(program);
    CPrintDriver driver;
    EXPECT_EQ(driver.KillRunningPrograms(), 0u);
    EXPECT_EQ(Starts().size(), c.taskkills);
    EXPECT_EQ(RunningProcesses().size(), c.left);
  }
}

}  // namespace
