/*
 * Drives the main dialog through whole exchanges with the simulated printer. A test adjusts the
 * printer member, OpenWithPrinter stores it and opens the dialog, and clicks on the mode radios
 * query the printer and fill the fields; the Set button sends them back. What was sent is judged
 * by the stored printer state, read again through tool.Printer(), and by the number of commands it
 * counted. Message boxes add up in the host, so tests clear them before the step they check or
 * look at the last one.
 */
#include <gtest/gtest.h>

#include "platform/ui/sim/input.h"
#include "platform/win/clock.h"
#include "platform/win/sim/clock.h"
#include "tests/wlan/app_test_tool.h"

namespace {

// The dialog against the simulated printer; time runs on a virtual clock.
class DialogExchangeTest : public MainDialogFixture {
 protected:
  // Only fills the printer member; nothing is plugged in yet, so a test can still change fields.
  void SetUp() override {
    MainDialogFixture::SetUp();
    printer.stationSsid = "HomeNet";
    printer.stationPassword = "password1";
    printer.stationMode = "S";
    printer.stationAddress = "192.168.1.50";
    printer.stationMask = "255.255.255.0";
    printer.stationGateway = "192.168.1.1";
    printer.networks = {"HomeNet", "Cafe"};
    printer.apName = "PrinterAP";
    printer.apAuthCode = 6;
    printer.apPassword = "apsecret1";
  }

  // The printer member is saved here, so later changes to it do not reach the dialog. After this,
  // state is read with tool.Printer() and changed with SaveSimPrinter.
  void OpenWithPrinter() {
    tool.AttachPrinter(printer);
    Open();
  }

  VirtualClock clock;
  SimPrinterState printer;
};

// One click does two exchanges: the station query fills the fields, then a scan fills the list and
// raises the box that says it was refreshed.
TEST_F(DialogExchangeTest, ClientModeShowsTheStationSettingsAndTheNetworksFound) {
  OpenWithPrinter();
  ASSERT_EQ(ClickControl(*dialog, kClientRadio), InputResult::Done);
  EXPECT_EQ(dialog->GetMode(), Cradio_wizardDlg::Mode::Client);
  EXPECT_EQ(Text(kConfiguredEdit), u"HomeNet");
  EXPECT_EQ(Text(kPasswordEdit), u"password1");
  EXPECT_TRUE(Checked(kStaticRadio));
  EXPECT_TRUE(dialog->IsStaticAddress());
  EXPECT_EQ(Text(kAddressCtrl), u"192.168.1.50");
  EXPECT_EQ(Text(kGatewayCtrl), u"192.168.1.1");
  EXPECT_EQ(Text(kCurrentAddressLine), u"当前IP地址:192.168.1.50");
  EXPECT_EQ(Text(kCurrentMaskLine), u"当前子网掩码:255.255.255.0");
  for (int id : {kSetButton, kAddressCtrl, kPasswordEdit, kShowPasswordCheck, kDhcpRadio}) EXPECT_TRUE(Enabled(id)) << id;
  EXPECT_TRUE(dialog->GetDlgItem(kAccessPointList)->IsWindowVisible());
  EXPECT_FALSE(dialog->GetDlgItem(kNameEdit)->IsWindowVisible());
  ASSERT_EQ(List(kAccessPointList).GetCount(), 2);
  EXPECT_EQ(Text(kAccessPointList), u"HomeNet");
  EXPECT_EQ(List(kAccessPointList).GetLBText(1), u"Cafe");
  EXPECT_EQ(Boxes(), std::vector<std::u16string>{u"WLAN列表已刷新"});
  EXPECT_EQ(Text(kStatusLine), u"已连接设备，请设置网络参数");
  EXPECT_EQ(Text(kNetworkLabel), u"可用WLAN:");
}

TEST_F(DialogExchangeTest, AClientSetWithDhcpSendsTheChosenNetwork) {
  printer.stationMode = "D";
  OpenWithPrinter();
  ClickControl(*dialog, kClientRadio);
  EXPECT_TRUE(Checked(kDhcpRadio));
  EXPECT_FALSE(Enabled(kAddressCtrl));
  SelectItem(*dialog, kAccessPointList, 1);
  TypeText(*dialog, kPasswordEdit, u"cafe;pass?word");
  // Drops the scan's box, so the one left is the answer to the set.
  tool.host.messageBoxes.clear();
  ASSERT_EQ(ClickControl(*dialog, kSetButton), InputResult::Done);
  EXPECT_EQ(Boxes(), std::vector<std::u16string>{u"WLAN参数已成功下发"});
  EXPECT_EQ(Text(kStatusLine), u"WLAN参数已成功下发");
  SimPrinterState after = tool.Printer();
  EXPECT_EQ(after.stationSsid, "Cafe");
  // Records on the wire end in ? or ;, yet a password holding both arrives whole.
  EXPECT_EQ(after.stationPassword, "cafe;pass?word");
  EXPECT_EQ(after.stationMode, "D");
}

TEST_F(DialogExchangeTest, AddressLinesTakeOneColonAndStayWithinTheirBuffer) {
  // A language library whose texts lack the colon, one far longer than its line.
  RegisterProgramResources(std::string(BuiltInResourceText()) + "\nSTRING 107 \"" + std::string(400, 'x') +
                           "\"\nSTRING 108 \"Mask\"\n");
  OpenWithPrinter();
  ClickControl(*dialog, kClientRadio);
  // 299 units are what a 300-unit buffer holds with its terminator; the colon and the address no
  // longer fit.
  EXPECT_EQ(Text(kCurrentAddressLine), std::u16string(299, u'x'));
  // The missing colon is added, while the built-in gateway text, which has one, gets no second.
  EXPECT_EQ(Text(kCurrentMaskLine), u"Mask:255.255.255.0");
  EXPECT_EQ(Text(kCurrentGatewayLine), u"当前默认网关:192.168.1.1");
}

TEST_F(DialogExchangeTest, AStationSetSendsTheAddressModeTheDialogShows) {
  // The hotspot query checks the static radio; a station reply with another
  // mode letter leaves it checked.
  printer.stationMode = "X";
  OpenWithPrinter();
  ClickControl(*dialog, kHotspotRadio);
  ClickControl(*dialog, kClientRadio);
  ASSERT_TRUE(Checked(kStaticRadio));
  ClickControl(*dialog, kSetButton);
  EXPECT_EQ(Boxes().back(), u"WLAN参数已成功下发");
  SimPrinterState after = tool.Printer();
  // S comes from the checked radio, not from the X the printer reported.
  EXPECT_EQ(after.stationMode, "S");
  EXPECT_EQ(after.stationAddress, "192.168.1.50");
}

TEST_F(DialogExchangeTest, AStationSetWithoutANetworkIsRefusedBeforeSending) {
  printer.networks.clear();
  OpenWithPrinter();
  ClickControl(*dialog, kClientRadio);
  // Set stays enabled with an empty list, so the refusal must come from the click itself.
  ASSERT_TRUE(Enabled(kSetButton));
  EXPECT_EQ(Text(kAccessPointList), u"");
  int commands = tool.Printer().commandsReceived;
  tool.host.messageBoxes.clear();
  ClickControl(*dialog, kSetButton);
  EXPECT_EQ(Boxes(), std::vector<std::u16string>{u"未搜索到AP"});
  // The count was taken after the query and the scan; an equal count means the set sent nothing.
  EXPECT_EQ(tool.Printer().commandsReceived, commands);
}

TEST_F(DialogExchangeTest, HotspotModeShowsTheAccessPointWithFixedAddresses) {
  OpenWithPrinter();
  // Checked beforehand to show that the hotspot query moves the choice to static.
  dialog->CheckDlgButton(kDhcpRadio, BST_CHECKED);
  ASSERT_EQ(ClickControl(*dialog, kHotspotRadio), InputResult::Done);
  EXPECT_EQ(dialog->GetMode(), Cradio_wizardDlg::Mode::Hotspot);
  EXPECT_EQ(Text(kNameEdit), u"PrinterAP");
  EXPECT_EQ(List(kAuthList).GetCurSel(), 1);
  EXPECT_EQ(Text(kPasswordEdit), u"apsecret1");
  EXPECT_FALSE(Checked(kDhcpRadio));
  EXPECT_TRUE(Checked(kStaticRadio));
  for (int id : {kDhcpRadio, kStaticRadio, kAddressCtrl, kMaskCtrl, kGatewayCtrl}) EXPECT_FALSE(Enabled(id)) << id;
  // SetUp gives no hotspot address; this one comes from the simulated printer's defaults.
  EXPECT_EQ(Text(kAddressCtrl), u"192.168.223.1");
  for (int id : {kSetButton, kNameEdit, kPasswordEdit, kShowPasswordCheck, kAuthList}) EXPECT_TRUE(Enabled(id)) << id;
  EXPECT_EQ(Text(kNetworkLabel), u"WLAN");
  EXPECT_EQ(Text(kStatusLine), u"已连接设备，请设置网络参数");
  // No box about a refreshed list, unlike client mode, which scans.
  EXPECT_TRUE(tool.host.messageBoxes.empty());

  TypeText(*dialog, kNameEdit, u"Office");
  ClickControl(*dialog, kSetButton);
  EXPECT_EQ(Boxes(), std::vector<std::u16string>{u"WLAN参数已成功下发"});
  SimPrinterState after = tool.Printer();
  EXPECT_EQ(after.apName, "Office");
  EXPECT_EQ(after.apAuthCode, 6);
  EXPECT_EQ(after.apPassword, "apsecret1");
  EXPECT_EQ(after.apAddress, "192.168.223.1");
}

// The list has two entries of its own. An unknown code is added as a third, at index 2, with the
// digit as its text, and selecting it keeps the code for the next set.
TEST_F(DialogExchangeTest, ACodeTheListHasNoItemForIsShownAsItCameAndKeptByASet) {
  for (int code : {2, 4}) {
    printer.apAuthCode = code;
    printer.apPassword = "secretpw1";
    OpenWithPrinter();
    // A second query does not add a second item.
    ClickControl(*dialog, kHotspotRadio);
    ClickControl(*dialog, kHotspotRadio);
    CComboBox& list = List(kAuthList);
    ASSERT_EQ(list.GetCount(), 3) << code;
    EXPECT_EQ(list.GetCurSel(), 2) << code;
    EXPECT_EQ(Text(kAuthList), std::u16string(1, static_cast<char16_t>(u'0' + code))) << code;
    EXPECT_TRUE(Enabled(kPasswordEdit)) << code;

    TypeText(*dialog, kNameEdit, u"Renamed");
    ClickControl(*dialog, kSetButton);
    EXPECT_EQ(Boxes().back(), u"WLAN参数已成功下发") << code;
    SimPrinterState after = tool.Printer();
    EXPECT_EQ(after.apName, "Renamed") << code;
    EXPECT_EQ(after.apAuthCode, code);
    EXPECT_EQ(after.apPassword, "secretpw1") << code;

    // What the person chooses is what is sent.
    SelectItem(*dialog, kAuthList, kAuthSelectionOpen);
    ClickControl(*dialog, kSetButton);
    EXPECT_EQ(tool.Printer().apAuthCode, 0) << code;
  }
}

// 300 cut to one byte would be 300 - 256 = 44, which makes another valid address, so the printer's
// own text is kept and sent instead.
TEST_F(DialogExchangeTest, AnAddressTheToolCannotReadIsShownAndSentAsThePrinterHasIt) {
  printer.apAddress = "300.168.223.1";
  OpenWithPrinter();
  ClickControl(*dialog, kHotspotRadio);
  // An octet of 300 does not fit the control, which stays blank; the current-address line is plain
  // text and shows it.
  EXPECT_TRUE(static_cast<CIPAddressCtrl*>(dialog->GetDlgItem(kAddressCtrl))->IsBlank());
  EXPECT_EQ(Text(kCurrentAddressLine), u"当前IP地址:300.168.223.1");
  EXPECT_EQ(Text(kMaskCtrl), u"255.255.255.0");
  TypeText(*dialog, kNameEdit, u"Renamed");
  ClickControl(*dialog, kSetButton);
  // The printer is sent its own address and refuses it; it is never moved to 44.168.223.1.
  EXPECT_EQ(Boxes().back(), u"WLAN参数设置失败");
  EXPECT_EQ(tool.Printer().apAddress, "300.168.223.1");
  EXPECT_EQ(tool.Printer().apName, "PrinterAP");
}

TEST_F(DialogExchangeTest, AStationSetThatLeavesAnUnreadableMaskSendsItBackUntilItIsReplaced) {
  printer.stationMask = "256.255.255.0";
  OpenWithPrinter();
  ClickControl(*dialog, kClientRadio);
  EXPECT_TRUE(static_cast<CIPAddressCtrl*>(dialog->GetDlgItem(kMaskCtrl))->IsBlank());
  EXPECT_EQ(Text(kCurrentMaskLine), u"当前子网掩码:256.255.255.0");
  // Only the password is edited; the blank mask control must not turn into an empty or made-up
  // mask.
  TypeText(*dialog, kPasswordEdit, u"another-password");
  ClickControl(*dialog, kSetButton);
  EXPECT_EQ(Boxes().back(), u"WLAN参数设置失败");
  EXPECT_EQ(tool.Printer().stationMask, "256.255.255.0");

  // A typed mask takes the place of the kept one, and the password from the refused set now goes
  // through.
  TypeText(*dialog, kMaskCtrl, u"255.255.255.0");
  ClickControl(*dialog, kSetButton);
  EXPECT_EQ(Boxes().back(), u"WLAN参数已成功下发");
  SimPrinterState after = tool.Printer();
  EXPECT_EQ(after.stationMask, "255.255.255.0");
  EXPECT_EQ(after.stationPassword, "another-password");
  EXPECT_EQ(after.stationAddress, "192.168.1.50");
}

// The byte E9 at the end is not valid UTF-8 and is shown as U+FFFD. Encoding the shown name would
// send EF BF BD, which is not the listed name, so the listed bytes are kept beside the text.
TEST_F(DialogExchangeTest, ANetworkNamedInALegacyCodePageIsJoinedByTheBytesItWasListedWith) {
  printer.stationMode = "D";
  printer.networks = {"HomeNet", "Caf\xE9"};
  OpenWithPrinter();
  ClickControl(*dialog, kClientRadio);
  ASSERT_EQ(List(kAccessPointList).GetCount(), 2);
  EXPECT_EQ(List(kAccessPointList).GetLBText(1), u"Caf\uFFFD");
  SelectItem(*dialog, kAccessPointList, 1);
  TypeText(*dialog, kPasswordEdit, u"cafe-password");
  ClickControl(*dialog, kSetButton);
  EXPECT_EQ(Boxes().back(), u"WLAN参数已成功下发");
  EXPECT_EQ(tool.Printer().stationSsid, "Caf\xE9");
}

TEST_F(DialogExchangeTest, RefusedInputIsShownAndNothingIsSent) {
  OpenWithPrinter();
  ClickControl(*dialog, kHotspotRadio);
  int commands = tool.Printer().commandsReceived;
  struct Case {
    std::u16string name;
    std::u16string password;
    std::u16string box;
  };
  // Each case breaks one rule and keeps the other field valid, so one box is expected: { is
  // outside the allowed characters, 17 is one over 16, short has 5 of at least 8, and ~ is refused
  // in a password.
  const Case cases[] = {
      {u"Name{", u"apsecret1", u"AP 名称只能包含字母、数字和符号"},
      {std::u16string(17, u'n'), u"apsecret1", u"用户名长度应为1至16位"},
      {u"Office", u"short", u"密码长度应为8至63位"},
      {u"Office", u"pass~word", u"密码仅可包含英文字母、数字和特殊符号"},
  };
  for (const Case& c : cases) {
    tool.host.messageBoxes.clear();
    TypeText(*dialog, kNameEdit, c.name);
    TypeText(*dialog, kPasswordEdit, c.password);
    ClickControl(*dialog, kSetButton);
    EXPECT_EQ(Boxes(), std::vector<std::u16string>{c.box});
  }
  EXPECT_EQ(tool.Printer().commandsReceived, commands);
}

TEST_F(DialogExchangeTest, ARefusedSetShowsTheReason) {
  OpenWithPrinter();
  ClickControl(*dialog, kHotspotRadio);
  // Taken and saved after the query, so the scripted reply answers the set and not the query.
  SimPrinterState state = tool.Printer();
  state.script.push_back(*ParseScriptStep("raw:8005,Error,Set Wifi P2P Param Failure;"));
  SaveSimPrinter(u"P1", state);
  ClickControl(*dialog, kSetButton);
  EXPECT_EQ(Boxes(), std::vector<std::u16string>{u"WLAN参数设置失败"});
  EXPECT_EQ(Text(kStatusLine), u"WLAN参数设置失败 参数错误");
  EXPECT_EQ(Text(kCurrentAddressLine), u"当前IP地址:");
}

TEST_F(DialogExchangeTest, AFailedQueryDisablesTheFieldsAndSkipsTheScan) {
  printer.busy = true;
  OpenWithPrinter();
  ClickControl(*dialog, kClientRadio);
  EXPECT_EQ(Text(kStatusLine), u"通信超时 打印机忙");
  // One command is the query; a scan would have raised the count further.
  EXPECT_EQ(tool.Printer().commandsReceived, 1);
  EXPECT_TRUE(tool.host.messageBoxes.empty());
  for (int id : {kSetButton, kPasswordEdit, kAddressCtrl, kDhcpRadio, kStaticRadio}) EXPECT_FALSE(Enabled(id)) << id;
  EXPECT_TRUE(static_cast<CIPAddressCtrl*>(dialog->GetDlgItem(kAddressCtrl))->IsBlank());
  EXPECT_EQ(Text(kCurrentAddressLine), u"当前IP地址:");
}

TEST_F(DialogExchangeTest, WithoutThePrinterEachModeWarns) {
  OpenWithPrinter();
  // The node is built only to get the instance id that AttachPrinter used, with the same ids and
  // serial.
  RemoveDevice(MakeUsbPrinterNode(u"D471", u"004D", u"0001").instanceId);
  ClickControl(*dialog, kHotspotRadio);
  ASSERT_EQ(Boxes(), std::vector<std::u16string>{u"未连接打印机"});
  EXPECT_EQ(tool.host.messageBoxes[0].caption, u"WARNING");
  EXPECT_EQ(Text(kStatusLine), u"未连接打印机");
  EXPECT_FALSE(Enabled(kSetButton));
}

TEST_F(DialogExchangeTest, ChangingTheModelClearsEveryField) {
  OpenWithPrinter();
  ClickControl(*dialog, kHotspotRadio);
  // One model is offered, so this picks the same entry again and still clears the fields.
  SelectItem(*dialog, kModelList, 0);
  EXPECT_EQ(dialog->GetMode(), Cradio_wizardDlg::Mode::None);
  EXPECT_FALSE(Checked(kClientRadio) || Checked(kHotspotRadio));
  EXPECT_EQ(Text(kNameEdit), u"");
  EXPECT_EQ(Text(kPasswordEdit), u"");
  EXPECT_TRUE(static_cast<CIPAddressCtrl*>(dialog->GetDlgItem(kAddressCtrl))->IsBlank());
  for (int id : {kSetButton, kNameEdit, kPasswordEdit, kDhcpRadio, kStaticRadio}) EXPECT_FALSE(Enabled(id)) << id;
  EXPECT_EQ(Text(kStatusLine), u"欢迎使用");
}

}  // namespace
