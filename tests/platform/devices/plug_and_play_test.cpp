/*
 * Runs the simulated device manager end to end through the Windows-style calls a printer installer
 * would make. A fixture writes a driver package to disk and plugs in one composite USB printer,
 * and the tests then bind, refuse, remove, re-enumerate and stage. A bind changes three stores
 * that the tests read back separately: the device tree, the staged packages under the INF
 * directory, and the spooler's drivers, ports and printers. They live under a machine root owned
 * by the fixture, so a test has to reload the tree after a call that changes it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/devices/cfgmgr32.h"
#include "platform/devices/sim/device_tree.h"
#include "platform/devices/newdev.h"
#include "platform/devices/setupapi.h"
#include "platform/devices/sim/driver_store.h"
#include "platform/devices/sim/plug_and_play.h"
#include "platform/spooler/sim/spooler_admin.h"
#include "platform/win/errors.h"
#include "platform/win/files.h"
#include "platform/win/sim/testing.h"
#include "tests/platform/devices/support/driver_package.h"

namespace {

constexpr char16_t kParent[] = u"USB\\VID_D471&PID_004D\\0001";
constexpr char16_t kPrinting[] = u"USB\\VID_D471&PID_004D&MI_00\\7&0001&0&0000";
constexpr char16_t kQueue[] = u"USBPRINT\\D4710LW\\7&0001&0&USB001";
constexpr char16_t kScanner[] = u"USB\\VID_D471&PID_004D&MI_01\\7&0001&0&0001";
constexpr char16_t kScannerId[] = u"USB\\VID_D471&PID_004D&REV_0001&MI_01";

// Tests begin with the package on disk but not staged, so the printer's queue and scanner start
// without a driver.
class PlugAndPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteDriverPackage();
    ASSERT_TRUE(PlugInDevice(MakeCompositePrinter(u"d471", u"004d", u"0001", u"P1", u"D4710LW", u"3E7D", 1)));
  }

  // Returns a reference into the given tree, so with a temporary such as LoadDeviceTree() it is
  // good only until the end of the full expression. A missing node is reported as a failure and an
  // empty static node stands in, which avoids dereferencing null.
  static const DeviceNode& Node(const std::vector<DeviceNode>& tree, const char16_t* id) {
    const DeviceNode* node = FindNode(tree, id);
    EXPECT_NE(node, nullptr);
    static const DeviceNode none;
    return node ? *node : none;
  }

  // Status and problem of a node by its id, through the configuration manager.
  static std::pair<ULONG, ULONG> Status(const char16_t* id) {
    DEVINST devInst = 0;
    // The locate call takes a non-const string pointer, so the constant id is copied into a
    // writable string first.
    std::u16string text(id);
    EXPECT_EQ(CM_Locate_DevNodeW(&devInst, text.data(), CM_LOCATE_DEVNODE_NORMAL), CR_SUCCESS);
    ULONG status = 0, problem = 0;
    EXPECT_EQ(CM_Get_DevNode_Status(&status, &problem, devInst, 0), CR_SUCCESS);
    return {status, problem};
  }

  static BOOL Update(const char16_t* id, const char16_t* inf = kPackageInfW) {
    // Starts as TRUE so that the check below proves the call wrote FALSE itself. That holds for
    // refused updates too, as UpdateRefusals also comes through here.
    BOOL reboot = TRUE;
    BOOL done = UpdateDriverForPlugAndPlayDevicesW(nullptr, id, inf, INSTALLFLAG_FORCE, &reboot);
    EXPECT_FALSE(reboot);
    return done;
  }

  ScopedMachineRoot root_;
};

TEST_F(PlugAndPlayTest, PluggedPrinterIsACompositeWithQueueAndScanner) {
  const std::vector<DeviceNode> tree = LoadDeviceTree();
  // Parent, printing interface, queue and scanner. The queue hangs under the printing interface,
  // not directly under the parent.
  ASSERT_EQ(tree.size(), 4u);
  EXPECT_EQ(Node(tree, kParent).hardwareIds[0], u"USB\\VID_D471&PID_004D&REV_0001");
  EXPECT_EQ(Node(tree, kPrinting).parentId, kParent);
  EXPECT_EQ(Node(tree, kQueue).parentId, kPrinting);
  EXPECT_EQ(Node(tree, kQueue).hardwareIds[0], u"USBPRINT\\D4710LW3E7D");
  EXPECT_EQ(Node(tree, kScanner).hardwareIds[0], kScannerId);
  EXPECT_EQ(PortOfPrinterNode(Node(tree, kQueue)), u"USB001");

  // The composite parent runs without the package, while queue and scanner report a failed install
  // because no staged driver matches them yet.
  EXPECT_EQ(Status(kParent), std::make_pair(DN_DRIVER_LOADED | DN_STARTED, 0u));
  EXPECT_EQ(Status(kQueue), std::make_pair(DN_HAS_PROBLEM, CM_PROB_FAILED_INSTALL));
  EXPECT_EQ(Status(kScanner), std::make_pair(DN_HAS_PROBLEM, CM_PROB_FAILED_INSTALL));

  // Only the printer interface answers the USB printer interface class, and
  // a node keeps its number in every set.
  HDEVINFO set = SetupDiGetClassDevsW(&GUID_DEVINTERFACE_USBPRINT, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
  SP_DEVINFO_DATA info{sizeof(SP_DEVINFO_DATA), {}, 0, 0};
  ASSERT_TRUE(SetupDiEnumDeviceInfo(set, 0, &info));
  // Index 0 succeeding and index 1 failing shows that the set holds exactly one device.
  EXPECT_FALSE(SetupDiEnumDeviceInfo(set, 1, &info));
  SetupDiDestroyDeviceInfoList(set);
  DEVINST located = 0;
  std::u16string id(kPrinting);
  ASSERT_EQ(CM_Locate_DevNodeW(&located, id.data(), 0), CR_SUCCESS);
  EXPECT_EQ(info.DevInst, located);

  DEVINST rootNode = 0;
  // A null id locates the root of the device tree.
  EXPECT_EQ(CM_Locate_DevNodeW(&rootNode, nullptr, CM_LOCATE_DEVNODE_CANCELREMOVE), CR_SUCCESS);
  std::u16string missing = u"USB\\VID_0000&PID_0000\\X";
  EXPECT_EQ(CM_Locate_DevNodeW(&located, missing.data(), 0), CR_NO_SUCH_DEVNODE);
}

TEST_F(PlugAndPlayTest, UpdateBindsTheScannerAndStagesThePackageOnce) {
  ASSERT_TRUE(Update(kScannerId));
  EXPECT_EQ(Status(kScanner), std::make_pair(DN_DRIVER_LOADED | DN_STARTED, 0u));
  EXPECT_EQ(Node(LoadDeviceTree(), kScanner).driverDescription, u"HQ HQ-5160dn SCAN");
  // The same hardware id in lower case still matches the device, and the second update reuses the
  // package already staged, so the count stays at one.
  ASSERT_TRUE(Update(u"usb\\vid_d471&pid_004d&rev_0001&mi_01"));
  const auto packages = StagedPackages();
  ASSERT_EQ(packages.size(), 1u);
  EXPECT_EQ(packages[0].infName, u"oem0.inf");
  EXPECT_EQ(packages[0].sourceInf, kPackageInfW);
  // Staging also leaves a PNF file beside the inf, sharing its oem0 stem.
  EXPECT_TRUE(MapWindowsPath(u"C:\\Windows\\INF\\OEM0.PNF"));
  // Binding a scanner must not create a print queue.
  EXPECT_TRUE(SpoolerListPrinters().empty());
}

TEST_F(PlugAndPlayTest, BindingTheQueueInstallsDriverAndPrinterOnItsPort) {
  // A printer of that name already exists elsewhere: the new one is a copy.
  ASSERT_TRUE(SpoolerAddPrinter({u"D4710LW", u"Other", u"LPT1:", 0, {}}));
  ASSERT_TRUE(Update(u"USBPRINT\\D4710LW3E7D"));
  const auto printers = SpoolerListPrinters();
  ASSERT_EQ(printers.size(), 2u);
  // The existing printer keeps index 0 and its name, so the newcomer at index 1 gets the copy
  // suffix. Its driver name stays plain, since only the printer's name clashed.
  EXPECT_EQ(printers[1].name, u"D4710LW (Copy 1)");
  EXPECT_EQ(printers[1].driverName, u"D4710LW");
  EXPECT_EQ(printers[1].portName, u"USB001");
  EXPECT_EQ(SpoolerListDrivers(u"Windows x64"), std::vector<std::u16string>{u"D4710LW"});
  EXPECT_EQ(SpoolerListPorts().at(0).name, u"USB001");
  for (const char* file : {"D4710LW_DRV.DLL", "D4710LW_PUI.DLL", "D4710LW.GPD"}) {
    EXPECT_TRUE(MapWindowsPath(std::string("C:\\Windows\\System32\\spool\\drivers\\x64\\3\\") + file)) << file;
  }
}

TEST_F(PlugAndPlayTest, UpdateRefusals) {
  // The error tells the causes apart: a missing inf, an id that no device has, an id for which the
  // package offers no driver, and an empty id.
  struct Case {
    const char16_t* id;
    const char16_t* inf;
    DWORD error;
  } cases[] = {
      {kScannerId, u"C:\\pkg\\print\\missing.inf", ERROR_FILE_NOT_FOUND},
      {u"USB\\VID_D471&PID_004D&REV_0001&MI", kPackageInfW, ERROR_NO_SUCH_DEVINST},  // a prefix is not the id
      {u"USB\\Class_07", kPackageInfW, ERROR_NO_COMPAT_DRIVERS},
      {u"", kPackageInfW, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(Update(c.id, c.inf));
    EXPECT_EQ(GetLastError(), c.error);
  }
  // A refused update must leave nothing behind in the driver store.
  EXPECT_TRUE(StagedPackages().empty());
}

TEST_F(PlugAndPlayTest, RemovalTakesChildrenAndReenumerationBindsStoredDrivers) {
  // Staging puts the package in the store without naming a device; the binding is expected later,
  // from the re-enumeration.
  ASSERT_TRUE(StageDriverPackage(kPackageInfW));
  HDEVINFO set = SetupDiGetClassDevsW(nullptr, nullptr, nullptr, DIGCF_PRESENT | DIGCF_ALLCLASSES | DIGCF_PROFILE);
  SP_DEVINFO_DATA info{sizeof(SP_DEVINFO_DATA), {}, 0, 0};
  ASSERT_TRUE(SetupDiEnumDeviceInfo(set, 1, &info));  // the printer interface, parent of the queue
  ASSERT_TRUE(SetupDiRemoveDevice(set, &info));
  std::vector<DeviceNode> tree = LoadDeviceTree();
  // Removing the printing interface takes its queue along, so four nodes become two: the parent
  // and the scanner.
  EXPECT_EQ(tree.size(), 2u);
  EXPECT_FALSE(FindNode(tree, kQueue));
  // The set still lists the device, but its node has gone from the tree, so a second removal
  // fails.
  EXPECT_FALSE(SetupDiRemoveDevice(set, &info));
  EXPECT_EQ(GetLastError(), ERROR_NO_SUCH_DEVINST);
  SetupDiDestroyDeviceInfoList(set);

  DEVINST rootNode = 0;
  ASSERT_EQ(CM_Locate_DevNodeW(&rootNode, nullptr, CM_LOCATE_DEVNODE_CANCELREMOVE), CR_SUCCESS);
  // Re-enumerating from the root brings the two removed nodes back. The scanner was not removed,
  // yet it is expected to be bound from the store as well.
  ASSERT_EQ(CM_Reenumerate_DevNode(rootNode, 0), CR_SUCCESS);
  tree = LoadDeviceTree();
  EXPECT_EQ(tree.size(), 4u);
  EXPECT_EQ(Node(tree, kQueue).driverInf, u"oem0.inf");
  EXPECT_EQ(Node(tree, kScanner).driverInf, u"oem0.inf");
  EXPECT_EQ(SpoolerListPrinters().at(0).portName, u"USB001");

  // The queue found again keeps its one printer.
  ASSERT_TRUE(UnplugDevice(kParent));
  ASSERT_TRUE(PlugInDevice(MakeCompositePrinter(u"d471", u"004d", u"0001", u"P1", u"D4710LW", u"3E7D", 1)));
  EXPECT_EQ(SpoolerListPrinters().size(), 1u);
}

TEST_F(PlugAndPlayTest, ClassDriversOfOneInfWithDetailsAtTheReportedSize) {
  GUID classGuid{};
  WCHAR className[32] = {};
  DWORD needed = 0;
  ASSERT_TRUE(SetupDiGetINFClassW(kPackageInfW, &classGuid, className, 32, &needed));
  EXPECT_EQ(std::u16string(className), u"Printer");
  // The size counts the terminator: "Printer" has 7 characters, so 8 are needed and the buffer of
  // 7 below is refused.
  EXPECT_EQ(needed, 8u);
  EXPECT_FALSE(SetupDiGetINFClassW(kPackageInfW, &classGuid, className, 7, &needed));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);

  HDEVINFO set = SetupDiGetClassDevsW(&classGuid, nullptr, nullptr, 0x0E);
  SP_DEVINSTALL_PARAMS_W params{};
  params.cbSize = sizeof params;
  // The parameters are read before they are changed, so fields not touched here go back as they
  // were.
  ASSERT_TRUE(SetupDiGetDeviceInstallParamsW(set, nullptr, &params));
  // With this flag DriverPath names one inf file to list drivers from, not a directory. The copy
  // below uses sizeof, which includes the terminator.
  params.Flags = DI_ENUMSINGLEINF;
  params.FlagsEx = DI_FLAGSEX_ALLOWEXCLUDEDDRVS;
  std::memcpy(params.DriverPath, kPackageInfW, sizeof kPackageInfW);
  ASSERT_TRUE(SetupDiSetDeviceInstallParamsW(set, nullptr, &params));
  ASSERT_TRUE(SetupDiBuildDriverInfoList(set, nullptr, SPDIT_CLASSDRIVER));

  SP_DRVINFO_DATA_W driver{};
  driver.cbSize = sizeof driver;
  // Index 2 is the last of the package's three drivers, so index 3 reports the end of the list.
  ASSERT_TRUE(SetupDiEnumDriverInfoW(set, nullptr, SPDIT_CLASSDRIVER, 2, &driver));
  EXPECT_EQ(std::u16string(driver.Description), u"HQ HQ-5160dn SCAN");
  EXPECT_FALSE(SetupDiEnumDriverInfoW(set, nullptr, SPDIT_CLASSDRIVER, 3, &driver));
  EXPECT_EQ(GetLastError(), ERROR_NO_MORE_ITEMS);

  ASSERT_TRUE(SetupDiEnumDriverInfoW(set, nullptr, SPDIT_CLASSDRIVER, 0, &driver));
  // Passing no buffer is how the needed size is asked for: the call fails but still fills in
  // needed.
  EXPECT_FALSE(SetupDiGetDriverInfoDetailW(set, nullptr, &driver, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  // Hardware id and compatible id, each ended, and the list's end.
  const std::u16string ids(u"USBPRINT\\D4710LW3E7D\0D4710LW3E7D\0\0", 34);
  // The ids start at HardwareID inside the record, so the size counts from that offset and not
  // from sizeof. The first id takes 20 + 1 characters, the second 11 + 1, and the list's end 1,
  // which makes 34 characters or 68 bytes.
  EXPECT_EQ(needed, offsetof(SP_DRVINFO_DETAIL_DATA_W, HardwareID) + ids.size() * 2);
  std::vector<BYTE> buffer(needed);
  auto* detail = reinterpret_cast<SP_DRVINFO_DETAIL_DATA_W*>(buffer.data());
  // cbSize is the size of the fixed record, not of the larger buffer that holds it.
  detail->cbSize = sizeof(SP_DRVINFO_DETAIL_DATA_W);
  // Two bytes less is one UTF-16 character short, enough to be refused.
  ASSERT_FALSE(SetupDiGetDriverInfoDetailW(set, nullptr, &driver, detail, needed - 2, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  ASSERT_TRUE(SetupDiGetDriverInfoDetailW(set, nullptr, &driver, detail, needed, nullptr));
  EXPECT_EQ(std::u16string(detail->HardwareID, ids.size()), ids);
  // Counted in characters: the hardware id's 20 plus its terminator put the compatible id at 21.
  EXPECT_EQ(detail->CompatIDsOffset, 21u);
  EXPECT_EQ(std::u16string(detail->SectionName), u"D4710LW_Install");

  ASSERT_TRUE(SetupDiDestroyDriverInfoList(set, nullptr, SPDIT_CLASSDRIVER));
  // The driver entry refers to the list just destroyed, so its details can no longer be fetched.
  EXPECT_FALSE(SetupDiGetDriverInfoDetailW(set, nullptr, &driver, detail, needed, nullptr));
  SetupDiDestroyDeviceInfoList(set);
  EXPECT_FALSE(SetupDiGetINFClassW(u"C:\\none.inf", &classGuid, className, 32, &needed));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(PlugAndPlayTest, StagingTakesTheLowestFreeNumberWhateverTheHighest) {
  WriteMachineFile(u"C:\\Windows\\INF\\oem0.inf", "[Version]\r\n");
  WriteMachineFile(u"C:\\Windows\\INF\\OEM5.INF", "[Version]\r\nClass=Other\r\n");
  WriteMachineFile(u"C:\\Windows\\INF\\oem1000.inf", "[Version]\r\nClass=Third\r\n");
  WriteMachineFile(u"C:\\Windows\\INF\\oem.inf", "not staged");
  const auto staged = StageDriverPackage(kPackageInfW);
  ASSERT_TRUE(staged);
  // Number 0 is taken and 1 is free, so 1 is chosen even though 5 and 1000 are in use.
  EXPECT_EQ(staged->infName, u"oem1.inf");
  const auto packages = StagedPackages();
  ASSERT_EQ(packages.size(), 4u);
  // Packages come in numeric order: 0, 1, 5, 1000. By text oem1000 would sort before oem5. The
  // file oem.inf has no number and is not counted.
  EXPECT_EQ(packages.back().number, 1000u);
  EXPECT_TRUE(DeleteStagedPackage(u"OEM5.INF"));
  EXPECT_FALSE(DeleteStagedPackage(u"OEM5.INF"));
  // A name that is not of the oem-number form is refused, which keeps deletion away from other
  // files.
  EXPECT_FALSE(DeleteStagedPackage(u"..\\win.ini"));
}

}  // namespace
