/*
 * Sends station and access point settings to a simulated printer and checks what the printer took
 * over, what the result file holds and what the profile section holds. Both kinds of set write the
 * same result file, but each has its own profile key. The failure cases expect neither store to be
 * written, and the refusal cases expect that no command is sent. The result folder is made during
 * set-up, because a set without it still succeeds but leaves no file.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/win/files.h"
#include "platform/win/profile.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/sim/machine.h"
#include "platform/win/strings.h"
#include "protocol_test_rig.h"
#include "wlan/result_store.h"
#include "wlan/wifi_protocol.h"
#include "wlan/wifi_protocol_set.h"

namespace {

constexpr char16_t kResultFolder[] = u"C:\\Program Files\\NARV\\KS8260QW-C";
constexpr char16_t kResultFile[] = u"C:\\Program Files\\NARV\\KS8260QW-C\\KS8260QW-C_SMD_WLAN.DAT";

class SetExchange : public PrinterRig {
 protected:
  void SetUp() override {
    PrinterRig::SetUp();
    // CreateDirectoryW makes only the last folder of a path, so the parent has to come first.
    ASSERT_TRUE(CreateDirectoryW(u"C:\\Program Files\\NARV", nullptr));
    ASSERT_TRUE(CreateDirectoryW(kResultFolder, nullptr));
  }

  // The addresses are filled in for DHCP too, so a test can see which store takes them and which
  // leaves them out.
  static StationSettings Station(bool staticAddress) {
    return {"Home?Net", u"pass;word", staticAddress, IpAddress{192, 168, 1, 20}, IpAddress{255, 255, 255, 0},
            IpAddress{192, 168, 1, 1}};
  }

  static AccessPointSettings AccessPoint() {
    return {u"Lab",          kAuthSelectionWpa2,           u"wpa2pass", IpAddress{192, 168, 9, 1}, IpAddress{255, 255, 255, 0},
            IpAddress{192, 168, 9, 1}, {}};
  }

  // A missing file gives no value, which the tests tell apart from a file whose entry is empty.
  static std::optional<std::string> ResultFile() { return ReadHostFile(*MapWindowsPath(kResultFile)); }

  static std::u16string WinIni(const char16_t* key) {
    WCHAR value[64] = {};
    GetProfileStringW(kWlanProfileSection, key, u"<none>", value, 64);
    return value;
  }
};

TEST_F(SetExchange, StationWithDhcpReachesThePrinterAndStoresTheResult) {
  SetResult result = SetStationParams(kRigVid, kRigPid, Station(false));
  EXPECT_EQ(result.status, SetStatus::Succeeded);
  EXPECT_EQ(result.text, kTextSetSuccess);
  SimPrinterState printer = Printer();
  EXPECT_EQ(printer.stationSsid, "Home?Net");
  EXPECT_EQ(printer.stationPassword, "pass;word");
  EXPECT_EQ(printer.stationMode, "D");
  // Even with DHCP the profile key gets the address from the settings, while the entry in the
  // result file stays empty.
  EXPECT_EQ(WinIni(kPortInUseStationKey), u"192.168.1.20");
  EXPECT_EQ(WinIni(kPortInUseAccessPointKey), u"<none>");
  EXPECT_EQ(ResultFile(), "[DRVSTM_KS8260QWC_WLAN]\r\nPrintPortInUse=\r\n");
}

TEST_F(SetExchange, StaticStationAndAccessPointCarryTheirAddress) {
  ASSERT_EQ(SetStationParams(kRigVid, kRigPid, Station(true)).status, SetStatus::Succeeded);
  EXPECT_EQ(Printer().stationAddress, "192.168.1.20");
  EXPECT_EQ(ResultFile(), "[DRVSTM_KS8260QWC_WLAN]\r\nPrintPortInUse=192.168.1.20\r\n");

  ASSERT_EQ(SetAccessPointParams(kRigVid, kRigPid, AccessPoint()).status, SetStatus::Succeeded);
  SimPrinterState printer = Printer();
  EXPECT_EQ(printer.apName, "Lab");
  EXPECT_EQ(printer.apAuthCode, 6);
  EXPECT_EQ(printer.apAddress, "192.168.9.1");
  EXPECT_EQ(WinIni(kPortInUseAccessPointKey), u"192.168.9.1");
  EXPECT_EQ(ResultFile(), "[DRVSTM_KS8260QWC_WLAN]\r\nPrintPortInUse=192.168.9.1\r\n");
}

TEST_F(SetExchange, UnrecognisedReplyCountsAsSuccessWithoutTheWinIniKey) {
  Script({"raw:OK"});
  SetResult result = SetStationParams(kRigVid, kRigPid, Station(true));
  EXPECT_EQ(result.status, SetStatus::Succeeded);
  // The two stores follow different conditions: success is enough for the file, but the profile
  // key is left out when the reply is not recognised.
  EXPECT_EQ(WinIni(kPortInUseStationKey), u"<none>");
  EXPECT_EQ(ResultFile(), "[DRVSTM_KS8260QWC_WLAN]\r\nPrintPortInUse=192.168.1.20\r\n");
}

TEST_F(SetExchange, FailuresStoreNothing) {
  struct Case {
    const char* script;
    // Picks the call: true sets the station, false the access point.
    bool station;
    UINT reason;
  };
  const Case cases[] = {
      {"raw:1001,Busy,Printing;", true, kTextPrinterBusy},
      {"raw:8003,Error,Set Wifi Sta Param Failure;", true, kTextParameterError},
      {"raw:8005,Error,Set Wifi P2P Param Failure;", false, kTextParameterError},
      {"raw:8001,Error,Current Wifi Mode Unsupported;", false, kTextModeUnsupported},
      // A refusal cut short is still a refusal.
      {"raw:8003,Error,Set Wi", true, kTextParameterError},
      {"raw:8005", false, kTextParameterError},
      {"raw:1001,Bu", false, kTextPrinterBusy},
      {"raw:8001,", true, kTextModeUnsupported},
      {"silent", true, kTextCommunicationTimeout},
      {"late:10001", false, kTextCommunicationTimeout},
  };
  for (const Case& c : cases) {
    Script({c.script});
    SetResult result =
        c.station ? SetStationParams(kRigVid, kRigPid, Station(true)) : SetAccessPointParams(kRigVid, kRigPid, AccessPoint());
    EXPECT_EQ(result.status, SetStatus::Failed) << c.script;
    EXPECT_EQ(result.text, kTextSetFailure) << c.script;
    EXPECT_EQ(result.reason, c.reason) << c.script;
  }
  // Checked once after the loop, for all ten cases together.
  EXPECT_FALSE(ResultFile().has_value());
  EXPECT_EQ(WinIni(kPortInUseStationKey), u"<none>");
  EXPECT_EQ(WinIni(kPortInUseAccessPointKey), u"<none>");
}

TEST_F(SetExchange, NamesBeyondAsciiReachThePrinterAndComeBackTheSame) {
  // U+00E9 takes two bytes in UTF-8, U+0100 has a zero low byte in UTF-16, and U+1F408 needs a
  // surrogate pair in UTF-16 and four bytes in UTF-8.
  for (const std::u16string ssid : {u"Caf\u00E9", u"\u0100-Net", u"Cat \U0001F408"}) {
    StationSettings station = Station(false);
    station.ssid = Utf16ToUtf8(ssid);
    ASSERT_EQ(SetStationParams(kRigVid, kRigPid, station).status, SetStatus::Succeeded);
    StationQueryResult query = QueryStation(kRigVid, kRigPid);
    ASSERT_EQ(query.status, ExchangeStatus::Done);
    EXPECT_EQ(query.params.ssid, ssid);
  }
  EXPECT_EQ(Printer().stationSsid, "Cat \xF0\x9F\x90\x88");
}

TEST_F(SetExchange, ANetworkNamedInALegacyCodePageIsJoinedByItsListedBytes) {
  SimPrinterState printer = Printer();
  // A lone E9 at the end is not valid UTF-8, so the name has to travel as the bytes that were
  // listed; encoding U+00E9 as UTF-8 would send C3 A9, a different network name.
  printer.networks = {"Caf\xE9"};
  SetPrinter(printer);
  StationSettings station = Station(false);
  station.ssid = "Caf\xE9";
  ASSERT_EQ(SetStationParams(kRigVid, kRigPid, station).status, SetStatus::Succeeded);
  EXPECT_EQ(Printer().stationSsid, "Caf\xE9");
}

TEST_F(SetExchange, FailedWriteHasNoReason) {
  SimPrinterState printer = Printer();
  printer.writeChunk = 1;
  SetPrinter(printer);
  SetResult result = SetAccessPointParams(kRigVid, kRigPid, AccessPoint());
  EXPECT_EQ(result.status, SetStatus::Failed);
  // A reason of 0 means that there is no text to explain the failure, unlike the scripted replies
  // and timeouts above, which each give one.
  EXPECT_EQ(result.reason, 0u);
}

TEST_F(SetExchange, RefusedInputSendsNothing) {
  StationSettings shortPassword = Station(false);
  // Seven characters, one short of the eight that a WPA passphrase needs.
  shortPassword.password = u"1234567";
  EXPECT_EQ(SetStationParams(kRigVid, kRigPid, shortPassword).text, kTextPasswordLength);
  StationSettings longSsid = Station(true);
  for (int i = 0; i < 100; ++i) longSsid.ssid += "\xE4\xB8\xAD";  // 300 bytes
  SetResult result = SetStationParams(kRigVid, kRigPid, longSsid);
  EXPECT_EQ(result.status, SetStatus::Refused);
  EXPECT_EQ(result.text, kTextNameTooLong);
  // The record would fit, but the printer's answer to the next query would not.
  StationSettings unreadable{std::string(119, 's'),           std::u16string(63, u'p'),  true,
                             IpAddress{192, 168, 100, 200},  IpAddress{255, 255, 255, 0}, IpAddress{192, 168, 100, 1}};
  // The name has 119 bytes, the password 63 characters and the addresses 15, 13 and 13 characters,
  // so the static addresses add to the length as well.
  EXPECT_EQ(SetStationParams(kRigVid, kRigPid, unreadable).text, kTextNameTooLong);
  AccessPointSettings badName = AccessPoint();
  badName.name = u"L{b";
  EXPECT_EQ(SetAccessPointParams(kRigVid, kRigPid, badName).text, kTextNameCharacters);
  AccessPointSettings longPassword = AccessPoint();
  // The length limit holds for an open network too: 64 characters are refused although this
  // selection asks for no password.
  longPassword.authSelection = kAuthSelectionOpen;
  longPassword.password = std::u16string(64, u'p');
  EXPECT_EQ(SetAccessPointParams(kRigVid, kRigPid, longPassword).text, kTextPasswordTooLong);
  // An empty network list after a failed scan leaves no network to join.
  StationSettings noNetwork = Station(true);
  noNetwork.ssid.clear();
  EXPECT_EQ(SetStationParams(kRigVid, kRigPid, noNetwork).text, kTextNoAccessPoint);
  // One count covers all the calls above, so each refusal must come before anything is sent to the
  // printer.
  EXPECT_EQ(Printer().commandsReceived, 0);
}

TEST_F(SetExchange, MissingFolderOrPrinter) {
  // RemoveDirectoryW takes only an empty folder, so this has to run before a set has written the
  // result file. The set must then neither fail nor make the folder again.
  ASSERT_TRUE(RemoveDirectoryW(kResultFolder));
  EXPECT_EQ(SetStationParams(kRigVid, kRigPid, Station(true)).status, SetStatus::Succeeded);
  EXPECT_FALSE(ResultFile().has_value());
  EXPECT_EQ(GetFileAttributesW(kResultFolder), INVALID_FILE_ATTRIBUTES);

  SetResult result = SetStationParams(u"FFFF", kRigPid, Station(true));
  EXPECT_EQ(result.status, SetStatus::PrinterNotFound);
  EXPECT_EQ(result.text, kTextPrinterNotConnected);
}

}  // namespace
