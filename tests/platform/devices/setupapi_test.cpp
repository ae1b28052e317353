/*
 * Checks the simulated SetupAPI calls against a small saved device tree, and then the tree's own
 * text format. The first tests follow the order a client must keep: open a set of devices,
 * enumerate a device, ask for its property or interface detail, and destroy the set. Sizes are
 * compared with values worked out by hand, because callers allocate buffers from them. The last
 * test goes below the API to adding, finding and removing nodes, and to reading and rewriting the
 * tree's text.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/devices/sim/device_tree.h"
#include "platform/devices/setupapi.h"
#include "platform/win/errors.h"
#include "platform/win/sim/testing.h"

namespace {

class SetupApiTest : public ::testing::Test {
 protected:
  // Three nodes, of which one qualifies as a present printer: the mouse has another setup class,
  // and the absent printer differs from the present one in serial and presence. Saving the list
  // sets the whole tree for the test.
  void SetUp() override {
    DeviceNode absent = MakeUsbPrinterNode(u"1a86", u"7584", u"GONE");
    absent.present = false;
    DeviceNode mouse;
    mouse.instanceId = u"HID\\VID_046D&PID_C077\\7&1";
    mouse.setupClass = u"{745A17A0-74D3-11D0-B6FE-00A0C90F57DA}";
    mouse.hardwareIds = {u"HID\\VID_046D&PID_C077"};
    ASSERT_TRUE(SaveDeviceTree({mouse, absent, MakeUsbPrinterNode(u"1a86", u"7584", u"0001")}));
  }

  HDEVINFO PrinterInterfaces() {
    return SetupDiGetClassDevsW(&GUID_DEVINTERFACE_USBPRINT, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
  }

  ScopedMachineRoot root_;
};

TEST_F(SetupApiTest, PresentPrinterInterfacesOnly) {
  HDEVINFO set = PrinterInterfaces();
  // Failure is INVALID_HANDLE_VALUE and not null, so a null check would miss it.
  ASSERT_NE(set, INVALID_HANDLE_VALUE);
  SP_DEVINFO_DATA info{sizeof(SP_DEVINFO_DATA), {}, 0, 0};
  ASSERT_TRUE(SetupDiEnumDeviceInfo(set, 0, &info));
  EXPECT_FALSE(SetupDiEnumDeviceInfo(set, 1, &info));
  EXPECT_EQ(GetLastError(), ERROR_NO_MORE_ITEMS);
  ASSERT_TRUE(SetupDiDestroyDeviceInfoList(set));
  // Destroying a set ends its handle, so a second destroy is refused.
  EXPECT_FALSE(SetupDiDestroyDeviceInfoList(set));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

  // Without DIGCF_PRESENT the unplugged printer is listed too.
  set = SetupDiGetClassDevsW(&GUID_DEVINTERFACE_USBPRINT, nullptr, nullptr, DIGCF_DEVICEINTERFACE);
  EXPECT_TRUE(SetupDiEnumDeviceInfo(set, 1, &info));
  SetupDiDestroyDeviceInfoList(set);
  // Without a class GUID the caller must ask for all classes explicitly; otherwise no set is made.
  EXPECT_EQ(SetupDiGetClassDevsW(nullptr, nullptr, nullptr, DIGCF_PRESENT), INVALID_HANDLE_VALUE);
}

TEST_F(SetupApiTest, HardwareIdsAreAMultiString) {
  HDEVINFO set = PrinterInterfaces();
  SP_DEVINFO_DATA info{sizeof(SP_DEVINFO_DATA), {}, 0, 0};
  ASSERT_TRUE(SetupDiEnumDeviceInfo(set, 0, &info));
  DWORD type = 0, required = 0;
  BYTE small[8];
  EXPECT_FALSE(SetupDiGetDeviceRegistryPropertyW(set, &info, SPDRP_HARDWAREID, &type, small, sizeof small, &required));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  using namespace std::string_literals;
  // The s suffix keeps the embedded nulls, which a plain literal would be cut at. The ids take 30
  // + 1 and 21 + 1 characters and the list's end 1, so 54 characters or 108 bytes are required.
  const std::u16string expected = u"USB\\VID_1A86&PID_7584&REV_0100\0USB\\VID_1A86&PID_7584\0\0"s;
  EXPECT_EQ(required, expected.size() * 2);

  std::vector<BYTE> buffer(8192);
  ASSERT_TRUE(SetupDiGetDeviceRegistryPropertyW(set, &info, SPDRP_HARDWAREID, &type, buffer.data(),
                                                static_cast<DWORD>(buffer.size()), nullptr));
  // 7 is REG_MULTI_SZ, the registry type for a list of null-ended strings.
  EXPECT_EQ(type, 7u);
  EXPECT_EQ(std::memcmp(buffer.data(), expected.data(), expected.size() * 2), 0);
  SetupDiDestroyDeviceInfoList(set);
}

TEST_F(SetupApiTest, InterfaceDetailCarriesTheDevicePath) {
  HDEVINFO set = PrinterInterfaces();
  SP_DEVINFO_DATA info{sizeof(SP_DEVINFO_DATA), {}, 0, 0};
  ASSERT_TRUE(SetupDiEnumDeviceInfo(set, 0, &info));
  SP_DEVICE_INTERFACE_DATA iface{sizeof(SP_DEVICE_INTERFACE_DATA), {}, 0, 0};
  ASSERT_TRUE(SetupDiEnumDeviceInterfaces(set, &info, &GUID_DEVINTERFACE_USBPRINT, 0, &iface));
  // A device has one interface of this class, so index 1 is past the end.
  EXPECT_FALSE(SetupDiEnumDeviceInterfaces(set, &info, &GUID_DEVINTERFACE_USBPRINT, 1, &iface));
  EXPECT_EQ(GetLastError(), ERROR_NO_MORE_ITEMS);

  // The path is built from the instance id in lower case, with # in place of the backslashes,
  // followed by the interface class GUID.
  const std::u16string path = u"\\\\?\\usb#vid_1a86&pid_7584#0001#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}";
  DWORD required = 0;
  EXPECT_FALSE(SetupDiGetDeviceInterfaceDetailW(set, &iface, nullptr, 0, &required, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  // Four bytes for cbSize, then the path with its terminator. The path has 69 characters, so the
  // result is 4 + 70 * 2 = 144.
  EXPECT_EQ(required, 4 + (path.size() + 1) * 2);

  std::vector<BYTE> buffer(8192);
  auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(buffer.data());
  detail->cbSize = static_cast<DWORD>(buffer.size());  // the buffer's size is not the record's
  EXPECT_FALSE(SetupDiGetDeviceInterfaceDetailW(set, &iface, detail, 8192, nullptr, nullptr));
  detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
  // A 4-byte cbSize and one 2-byte character make 6, padded to 8. Needed sizes therefore cannot be
  // worked out as sizeof plus the text.
  ASSERT_EQ(detail->cbSize, 8u);
  ASSERT_TRUE(SetupDiGetDeviceInterfaceDetailW(set, &iface, detail, 8192, nullptr, nullptr));
  EXPECT_EQ(std::u16string(detail->DevicePath), path);
  SetupDiDestroyDeviceInfoList(set);
}

TEST_F(SetupApiTest, TreeIsSharedTextUnderTheMachineRoot) {
  DeviceNode node = MakeUsbPrinterNode(u"abcd", u"12ef", u"X9");
  node.simulatedPrinter = u"lab";
  ASSERT_TRUE(AddOrReplaceDevice(node));
  // Adding the same instance id again replaces the node, so the three from SetUp become four and
  // not five.
  ASSERT_TRUE(AddOrReplaceDevice(node));
  std::vector<DeviceNode> tree = LoadDeviceTree();
  ASSERT_EQ(tree.size(), 4u);
  EXPECT_EQ(tree.back().instanceId, u"USB\\VID_ABCD&PID_12EF\\X9");
  EXPECT_EQ(tree.back().simulatedPrinter, u"lab");
  const DeviceTreeRead reread = ReadDeviceTreeText(DeviceTreeText(tree));
  ASSERT_FALSE(reread.unreadable);
  EXPECT_EQ(DeviceTreeText(tree), DeviceTreeText(reread.devices));
  // Lookup by path ignores letter case, and whatever follows the GUID is handed back in rest.
  auto found = FindDeviceByInterfacePath(u"\\\\?\\USB#VID_ABCD&PID_12EF#X9#{28D78FAD-5A12-11D1-AE5B-0000F803A8C2}\\PIPE01");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->device.instanceId, node.instanceId);
  EXPECT_EQ(found->rest, u"\\PIPE01");
  EXPECT_TRUE(RemoveDevice(node.instanceId));
  EXPECT_EQ(LoadDeviceTree().size(), 3u);
  // A record without its instance id is refused, not dropped.
  const DeviceTreeRead damaged = ReadDeviceTreeText("garbage\n[Device]\nPresent=1\n[Device]\nInstanceId=A\\B\n");
  ASSERT_TRUE(damaged.unreadable);
  EXPECT_EQ(damaged.unreadable->number, 2u);
  // A file edited on another system may end its lines with several CRs:
  // they are line ends, never part of a value, so a save changes nothing.
  const std::string crlfText = "[Device]\r\r\nInstanceId=A\\B\r\r\nHardwareId=A\r\n";
  const DeviceTreeRead crlf = ReadDeviceTreeText(crlfText);
  ASSERT_EQ(crlf.devices.size(), 1u);
  EXPECT_EQ(crlf.devices[0].instanceId, u"A\\B");
  // With equal lists before and after, the text must come back byte for byte, odd line ends
  // included.
  EXPECT_EQ(DeviceTreeTextAfter(crlfText, crlf.devices, crlf.devices), crlfText);
}

}  // namespace
