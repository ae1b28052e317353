/*
 * Checks how FindUsbPrinter picks a device from the simulated device tree and fills a channel. The
 * vendor and product ids are looked for in a device's first hardware ID, and the pipe paths are
 * built from its interface path. A find leaves both handles null; opening the pipes is a separate
 * step.
 */
#include <gtest/gtest.h>

#include <string>

#include "protocol_test_rig.h"
#include "wlan/usb_pipe_channel.h"

namespace {

class ChannelFind : public PrinterRig {
 protected:
  void SetUp() override {}  // each case plugs its own devices

  // The node is built with FFFF ids, so a match can come only from the hardware IDs given here. A
  // failed ASSERT in this helper leaves the helper, not the test.
  static void PlugIds(std::u16string serial, std::vector<std::u16string> hardwareIds) {
    DeviceNode node = MakeUsbPrinterNode(u"FFFF", u"FFFF", serial);
    node.hardwareIds = std::move(hardwareIds);
    ASSERT_TRUE(AddOrReplaceDevice(node));
  }

  static bool Find(const char16_t* vid, const char16_t* pid, UsbPipeChannel& channel) {
    // Cleared so that paths from an earlier find cannot pass for new ones.
    channel = UsbPipeChannel{};
    return FindUsbPrinter(channel, vid, pid);
  }
};

TEST_F(ChannelFind, HardwareIdTokensInEitherCaseAndOrder) {
  struct Case {
    std::u16string hardwareId;
    const char16_t* vid;
    const char16_t* pid;
    bool found;
  };
  const Case cases[] = {
      {u"USB\\VID_1A86&PID_7584&REV_0100", u"1A86", u"7584", true},
      {u"USB\\VID_1A86&PID_7584&REV_0100", u"1a86", u"7584", true},
      {u"usb\\vid_1a86&pid_abcd", u"1A86", u"ABCD", true},
      {u"USB\\PID_7584&VID_1A86", u"1A86", u"7584", true},
      {u"USB\\VID_1A86", u"1A86", u"7584", false},
      {u"USB\\VID_1A86&PID_7585", u"1A86", u"7584", false},
      // Without ids of its own the model matches nothing.
      {u"USB\\VID_1A86&PID_7584", u"", u"7584", false},
      {u"USB\\VID_1A86&PID_7584", u"1A86", u"", false},
  };
  for (const Case& c : cases) {
    RemoveDevice(u"USB\\VID_FFFF&PID_FFFF\\S1");
    PlugIds(u"S1", {c.hardwareId});
    UsbPipeChannel channel;
    EXPECT_EQ(Find(c.vid, c.pid, channel), c.found) << std::string(c.hardwareId.begin(), c.hardwareId.end());
  }
}

// The second ID would match by itself, yet the device is not found.
TEST_F(ChannelFind, OnlyTheFirstHardwareIdCounts) {
  PlugIds(u"S1", {u"USB\\VID_0000&PID_0000", u"USB\\VID_1A86&PID_7584"});
  UsbPipeChannel channel;
  EXPECT_FALSE(Find(kRigVid, kRigPid, channel));
}

TEST_F(ChannelFind, SetsBothPipePathsFromTheDevicePath) {
  ASSERT_TRUE(Plug(kRigVid, kRigPid, u"0001", kRigPrinter));
  UsbPipeChannel channel;
  ASSERT_TRUE(Find(u"1a86", u"7584", channel));
  const std::u16string device = u"\\\\?\\usb#vid_1a86&pid_7584#0001#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}";
  EXPECT_EQ(std::u16string(channel.writePipePath), device + u"\\PIPE00");
  EXPECT_EQ(std::u16string(channel.readPipePath), device + u"\\PIPE01");
  EXPECT_EQ(channel.writeHandle, nullptr);
  EXPECT_EQ(channel.readHandle, nullptr);
}

TEST_F(ChannelFind, FirstMatchDecidesEvenWithoutAnInterface) {
  DeviceNode first = MakeUsbPrinterNode(kRigVid, kRigPid, u"A");
  // Listed as a printer interface, but on a path that no device serves.
  first.interfaces[0].path = u"\\\\?\\hid#vid_1a86&pid_7584#A";
  ASSERT_TRUE(AddOrReplaceDevice(first));
  ASSERT_TRUE(Plug(kRigVid, kRigPid, u"B", kRigPrinter));
  UsbPipeChannel channel;
  // The first device's path does not open, and the second is never tried.
  EXPECT_FALSE(Find(kRigVid, kRigPid, channel));
  // A failed find leaves no path behind.
  EXPECT_EQ(channel.writePipePath[0], 0);

  // With the first gone the second is found, so it was a match all along.
  RemoveDevice(first.instanceId);
  EXPECT_TRUE(Find(kRigVid, kRigPid, channel));
}

TEST_F(ChannelFind, UnpluggedPrintersAreNotFound) {
  DeviceNode node = MakeUsbPrinterNode(kRigVid, kRigPid, u"0001");
  node.present = false;
  ASSERT_TRUE(AddOrReplaceDevice(node));
  UsbPipeChannel channel;
  EXPECT_FALSE(Find(kRigVid, kRigPid, channel));
}

TEST_F(ChannelFind, DevicePathMustLeaveRoomForThePipeName) {
  // 252 units plus "\PIPE00" and the terminator fill the 260-unit buffer.
  for (size_t length : {252u, 253u, 259u, 260u}) {
    RemoveDevice(u"USB\\VID_1A86&PID_7584\\LONG");
    DeviceNode node = MakeUsbPrinterNode(kRigVid, kRigPid, u"LONG");
    std::u16string& path = node.interfaces[0].path;
    // The path ends in # and a GUID of 38 units with braces, so 40 from the end lies inside the
    // serial LONG. The x units lengthen the serial and leave the GUID whole.
    path.insert(path.size() - 40, length - path.size(), u'x');
    ASSERT_EQ(path.size(), length);
    ASSERT_TRUE(AddOrReplaceDevice(node));
    UsbPipeChannel channel;
    // At 253 the pipe path would need 253 + 7 + 1 = 261 units. A path of 259 would fit by itself,
    // but not with the pipe name.
    EXPECT_EQ(Find(kRigVid, kRigPid, channel), length == 252u) << length;
  }
}

}  // namespace
