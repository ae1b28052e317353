/*
 * Exercises sending and receiving over the two USB pipes. SetUp finds the rig's printer and marks
 * it found; a test then sends a record with Send and takes the answer with Receive, in that order.
 * The simulated printer counts complete commands, and its script or write chunk makes it late,
 * silent or slow to accept bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol_test_rig.h"
#include "wlan/usb_pipe_channel.h"

namespace {

class ChannelPipes : public PrinterRig {
 protected:
  void SetUp() override {
    PrinterRig::SetUp();
    ASSERT_TRUE(FindUsbPrinter(channel_, kRigVid, kRigPid));
    channel_.deviceFound = TRUE;
  }

  // False when the pipe does not open or the record does not go out whole. The pipe is closed
  // after a failed write too, so a later Send can open it again.
  bool Send(std::string_view record) {
    if (!OpenUsbPipes(channel_, kPipeWrite)) return false;
    bool written = WriteUsbPipe(channel_, reinterpret_cast<const BYTE*>(record.data()), static_cast<DWORD>(record.size()));
    CloseUsbPipe(channel_.writeHandle);
    return written;
  }

  // ReadUsbReply handles the read pipe by itself; only the bytes it counted are returned, so no
  // reply is an empty string.
  std::string Receive(DWORD size = 255) {
    std::vector<BYTE> buffer(size);
    DWORD received = ReadUsbReply(channel_, buffer.data(), size);
    return std::string(buffer.begin(), buffer.begin() + received);
  }

  UsbPipeChannel channel_;
};

TEST_F(ChannelPipes, OneExchangeClosesEveryPipe) {
  ASSERT_TRUE(Send("Checkwifiserver?"));
  EXPECT_EQ(Receive(), "8010,Wifi Scan noap;");
  EXPECT_EQ(channel_.writeHandle, nullptr);
  EXPECT_EQ(channel_.readHandle, nullptr);
  EXPECT_EQ(Printer().commandsReceived, 1);
}

TEST_F(ChannelPipes, PartialWritesContinueForThreeCallsAtMost) {
  SimPrinterState state = Printer();
  state.writeChunk = 5;
  SetPrinter(state);
  // 13 bytes go out in 5 + 5 + 3.
  EXPECT_TRUE(Send("CheckwifiSTA?"));
  EXPECT_EQ(Printer().commandsReceived, 1);
  // 16 bytes need a fourth call.
  EXPECT_FALSE(Send("Checkwifiserver?"));
  // After three calls 15 of 16 bytes are out; the count stays, as a partial record is no command.
  EXPECT_EQ(Printer().commandsReceived, 1);
  EXPECT_FALSE(WriteUsbPipe(channel_, reinterpret_cast<const BYTE*>("x"), 0));
}

TEST_F(ChannelPipes, AnotherMachineIsAnotherDeviceWhateverItsInstanceId) {
  SimPrinterState state = Printer();
  state.writeChunk = 5;
  SetPrinter(state);
  // 15 of 16 bytes reach this machine's printer; the rest never follows.
  EXPECT_FALSE(Send("Checkwifiserver?"));
  {
    ScopedMachineRoot other;
    // Same ids and serial as on the first machine, so only the machine tells the two devices
    // apart.
    ASSERT_TRUE(Plug(kRigVid, kRigPid, u"0001", kRigPrinter));
    UsbPipeChannel channel;
    ASSERT_TRUE(FindUsbPrinter(channel, kRigVid, kRigPid));
    channel_ = channel;
    channel_.deviceFound = TRUE;
    ASSERT_TRUE(Send("CheckwifiSTA?"));
    EXPECT_EQ(Receive().substr(0, 20), "8013,Wifi Sta Param;");
  }
  EXPECT_EQ(Printer().commandsReceived, 0);
}

TEST_F(ChannelPipes, ReplyLaterThanTenSecondsIsNoReply) {
  Script({"late:10000", "late:10001", "silent"});
  ULONGLONG start = GetTickCount64();
  ASSERT_TRUE(Send("Checkwifiserver?"));
  EXPECT_EQ(Receive(), "8010,Wifi Scan noap;");
  EXPECT_EQ(GetTickCount64() - start, 10000u);

  start = GetTickCount64();
  ASSERT_TRUE(Send("Checkwifiserver?"));
  EXPECT_EQ(Receive(), "");
  // 10001 is one past the limit, so the wait ends at 10000 without the reply.
  EXPECT_EQ(GetTickCount64() - start, 10000u);

  ASSERT_TRUE(Send("Checkwifiserver?"));
  EXPECT_EQ(Receive(), "");
  EXPECT_EQ(channel_.readHandle, nullptr);
}

TEST_F(ChannelPipes, ReadStopsAtTheBufferSize) {
  Script({"oversized"});
  ASSERT_TRUE(Send("Checkwifiserver?"));
  EXPECT_EQ(Receive(12), "8010,Wifi Sc");
  // The rest of that transfer is gone; the next read waits for a new reply.
  EXPECT_EQ(Receive(), "");
}

TEST_F(ChannelPipes, NoDeviceNoPipe) {
  ASSERT_TRUE(Send("Checkwifiserver?"));
  channel_.deviceFound = FALSE;
  EXPECT_EQ(Receive(), "");
  // The reply was left alone.
  channel_.deviceFound = TRUE;
  EXPECT_EQ(Receive(), "8010,Wifi Scan noap;");

  UsbPipeChannel empty;
  EXPECT_FALSE(OpenUsbPipes(empty, kPipeWrite));
  EXPECT_FALSE(OpenUsbPipes(empty, kPipeRead));
  // One call opens one direction; both flags together are refused.
  EXPECT_FALSE(OpenUsbPipes(channel_, kPipeWrite | kPipeRead));
  EXPECT_EQ(empty.writeHandle, nullptr);
}

TEST_F(ChannelPipes, UnpluggedBetweenFindAndOpen) {
  DeviceNode node = MakeUsbPrinterNode(kRigVid, kRigPid, u"0001");
  node.present = false;
  ASSERT_TRUE(AddOrReplaceDevice(node));
  // The channel still holds the path from SetUp, but the device behind it is gone.
  EXPECT_FALSE(OpenUsbPipes(channel_, kPipeWrite));
  EXPECT_EQ(channel_.writeHandle, nullptr);
}

}  // namespace
