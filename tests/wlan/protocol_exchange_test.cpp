/*
 * Runs the station and access point queries against a simulated printer and checks the status, the
 * parsed parameters or the reason for a failure. SetUp gives the printer known settings, which an
 * unscripted query reads back. Script() replaces the replies in advance, one entry for each query
 * in these tests. The count of received commands tells whether the printer was spoken to at all.
 */
#include <gtest/gtest.h>

#include <string>

#include "protocol_test_rig.h"
#include "wlan/wifi_protocol.h"

namespace {

class QueryExchange : public PrinterRig {
 protected:
  void SetUp() override {
    // The override hides the base version, so the rig has to be set up explicitly before
    // SetPrinter is called.
    PrinterRig::SetUp();
    SimPrinterState state;
    // The three UTF-8 bytes of U+5BB6; the query must decode them to one UTF-16 unit.
    state.stationSsid = "\xE5\xAE\xB6";
    state.stationPassword = "secret99";
    state.stationMode = "S";
    state.stationAddress = "192.168.1.20";
    state.stationMask = "255.255.255.0";
    state.stationGateway = "192.168.1.1";
    state.apName = "AP\xE4\xB8\xAD";
    state.apAuthCode = 6;
    state.apPassword = "wpa2pass";
    SetPrinter(state);
  }
};

TEST_F(QueryExchange, StationReplyIsParsed) {
  StationQueryResult result = QueryStation(kRigVid, kRigPid);
  ASSERT_EQ(result.status, ExchangeStatus::Done);
  EXPECT_EQ(result.params.ssid, u"\u5BB6");
  EXPECT_EQ(result.params.password, u"secret99");
  EXPECT_EQ(result.params.mode, u"S");
  EXPECT_EQ(result.params.address, (IpAddress{192, 168, 1, 20}));
  EXPECT_EQ(result.params.gateway, (IpAddress{192, 168, 1, 1}));
  // One query costs one command when the first reply is good.
  EXPECT_EQ(Printer().commandsReceived, 1);
}

TEST_F(QueryExchange, AccessPointReplyIsParsed) {
  AccessPointQueryResult result = QueryAccessPoint(kRigVid, kRigPid);
  ASSERT_EQ(result.status, ExchangeStatus::Done);
  EXPECT_EQ(result.params.name, u"AP\u4E2D");
  // The code stays text here, although the printer's state holds it as a number.
  EXPECT_EQ(result.params.authField, "6");
  EXPECT_EQ(result.params.password, u"wpa2pass");
  // SetUp leaves this address alone, so it is the simulated printer's default.
  EXPECT_EQ(result.params.address, (IpAddress{192, 168, 223, 1}));
}

TEST_F(QueryExchange, RefusalsAndDamagedRepliesGiveTheirReason) {
  struct Case {
    const char* script;
    UINT reason;
  };
  // Only the two recognised refusals have a reason of their own, even with data after them.
  // Silence, lateness, damage and a reply that starts with a zero byte all end as a communication
  // timeout.
  const Case cases[] = {
      {"raw:1001,Busy,Printing;", kTextPrinterBusy},
      {"raw:8001,Error,Current Wifi Mode Unsupported;trailing", kTextModeUnsupported},
      {"silent", kTextCommunicationTimeout},
      {"late:10001", kTextCommunicationTimeout},
      {"truncated", kTextCommunicationTimeout},
      {"garbled", kTextCommunicationTimeout},
      {"raw:\\x00", kTextCommunicationTimeout},
  };
  for (const Case& c : cases) {
    // Given twice because the station query uses up the first entry and the access point query the
    // second.
    Script({c.script, c.script});
    StationQueryResult station = QueryStation(kRigVid, kRigPid);
    EXPECT_EQ(station.status, ExchangeStatus::Failed) << c.script;
    EXPECT_EQ(station.reason, c.reason) << c.script;
    AccessPointQueryResult ap = QueryAccessPoint(kRigVid, kRigPid);
    EXPECT_EQ(ap.status, ExchangeStatus::Failed) << c.script;
    EXPECT_EQ(ap.reason, c.reason) << c.script;
  }
}

TEST_F(QueryExchange, OversizedReplyIsReadWithinTheBuffer) {
  // The station reply followed by filler: the 255 bytes read still hold all
  // six fields, so the reply is data; the filler never reaches a field.
  Script({"oversized"});
  StationQueryResult result = QueryStation(kRigVid, kRigPid);
  ASSERT_EQ(result.status, ExchangeStatus::Done);
  EXPECT_EQ(result.params.gateway, (IpAddress{192, 168, 1, 1}));
}

TEST_F(QueryExchange, AnyOtherReplyWithAllFieldsIsParsed) {
  // The doubled backslashes leave the escapes for the script to turn into CR LF. An unknown code
  // does not matter as long as six complete lines follow: the first, "9999,Odd;Net", yields an
  // empty SSID, and the third is still read as the mode.
  Script({"raw:9999,Odd;Net\\r\\npw\\r\\nD\\r\\n1.1.1.1\\r\\n2.2.2.2\\r\\n3.3.3.3\\r\\n"});
  StationQueryResult result = QueryStation(kRigVid, kRigPid);
  ASSERT_EQ(result.status, ExchangeStatus::Done);
  EXPECT_EQ(result.params.ssid, u"");
  EXPECT_EQ(result.params.mode, u"D");
}

TEST_F(QueryExchange, NoPrinterNoExchange) {
  // The vendor id is wrong here and the product id in the next query; either mismatch alone is
  // enough to send nothing.
  StationQueryResult result = QueryStation(u"FFFF", kRigPid);
  EXPECT_EQ(result.status, ExchangeStatus::PrinterNotFound);
  EXPECT_EQ(QueryAccessPoint(kRigVid, u"0000").status, ExchangeStatus::PrinterNotFound);
  EXPECT_EQ(Printer().commandsReceived, 0);
}

}  // namespace
