/*
 * Runs the access point scan against a simulated USB printer and checks the list, the texts, the
 * commands sent and the pauses taken. A test puts networks, scanning replies or scripted replies
 * into the printer's saved state, runs the scan, then reads the result and often the state's
 * command count. Pauses are counted from the sleeps that the virtual clock recorded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "protocol_test_rig.h"
#include "wlan/wifi_protocol_scan.h"

namespace {

class ScanExchange : public PrinterRig {
 protected:
  void Networks(std::vector<std::string> names, int scanning) {
    SimPrinterState state = Printer();
    state.networks = std::move(names);
    state.scanningReplies = scanning;
    SetPrinter(state);
  }

  static std::vector<std::u16string> Names(const ScanResult& result) {
    std::vector<std::u16string> names;
    for (const ListedNetwork& network : result.networks) names.push_back(network.name);
    return names;
  }

  // Counts only sleeps of exactly kScanPauseMs, and over the whole test so far, not per scan.
  size_t Pauses() const {
    const auto& pauses = clock_.Sleeps();
    return static_cast<size_t>(std::count(pauses.begin(), pauses.end(), kScanPauseMs));
  }
};

TEST_F(ScanExchange, ListAtOnce) {
  // The bytes E5 AE B6 are UTF-8 for U+5BB6, the single character expected below.
  Networks({"NetA", "\xE5\xAE\xB6"}, 0);
  ScanResult result = RunAccessPointScan(kRigVid, kRigPid);
  EXPECT_TRUE(result.printerFound);
  EXPECT_TRUE(result.listFilled);
  EXPECT_EQ(result.currentText, kTextDeviceConnected);
  EXPECT_EQ(Names(result), (std::vector<std::u16string>{u"NetA", u"\u5BB6"}));
  EXPECT_EQ(ScanMessageText(result), kTextListRefreshed);
  EXPECT_EQ(Printer().commandsReceived, 1);
  EXPECT_EQ(Pauses(), 1u);
}

TEST_F(ScanExchange, FifteenScanningRepliesThenTheList) {
  Networks({"NetA"}, 15);
  ScanResult result = RunAccessPointScan(kRigVid, kRigPid);
  EXPECT_TRUE(result.listFilled);
  EXPECT_EQ(Names(result), (std::vector<std::u16string>{u"NetA"}));
  // Fifteen scanning replies and then the list make 16 commands, with one pause for each.
  EXPECT_EQ(Printer().commandsReceived, 16);
  EXPECT_EQ(Pauses(), 16u);
}

// One scanning reply more than above uses up all 16 commands, so the list that would come next is
// not asked for.
TEST_F(ScanExchange, SixteenScanningRepliesEndAsATimeOut) {
  Networks({"NetA"}, 16);
  ScanResult result = RunAccessPointScan(kRigVid, kRigPid);
  EXPECT_FALSE(result.listFilled);
  EXPECT_EQ(result.currentText, kTextCommunicationTimeout);
  EXPECT_EQ(ScanMessageText(result), kTextModuleUnavailable);
  EXPECT_EQ(Printer().commandsReceived, 16);
  EXPECT_EQ(Pauses(), 16u);
}

TEST_F(ScanExchange, EachTerminalReplyEndsTheScanAtOnce) {
  const std::pair<const char*, UINT> cases[] = {
      {"raw:1001,Busy,Printing;", kTextPrinterBusy},
      {"raw:8010,Wifi Scan noap;", kTextNoAccessPoint},
      {"raw:8009,Error,Wifi Modul Disabled;", kTextModuleUnavailable},
      {"raw:8001,Error,Current Wifi Mode Unsupported;", kTextModeUnsupported},
      {"silent", kTextCommunicationTimeout},
  };
  int exchanges = 0;
  for (auto [script, text] : cases) {
    Script({script});
    ScanResult result = RunAccessPointScan(kRigVid, kRigPid);
    EXPECT_EQ(result.currentText, text) << script;
    EXPECT_FALSE(result.listFilled) << script;
    EXPECT_EQ(ScanMessageText(result), kTextModuleUnavailable) << script;
    // The printer's count runs on across the loop, so it must grow by exactly one per case; a
    // retry after a terminal reply would break this.
    EXPECT_EQ(Printer().commandsReceived, ++exchanges) << script;
  }
  EXPECT_EQ(Pauses(), 5u);
}

TEST_F(ScanExchange, TwentySixUnknownRepliesUseEveryExchange) {
  std::vector<const char*> steps(26, "raw:9999,Unknown;");
  SimPrinterState state = Printer();
  for (const char* step : steps) state.script.push_back(*ParseScriptStep(step));
  state.networks = {"NetA"};
  SetPrinter(state);
  ScanResult result = RunAccessPointScan(kRigVid, kRigPid);
  EXPECT_FALSE(result.listFilled);
  EXPECT_EQ(result.currentText, kTextSearchingWlan);
  // Unknown replies do not end the scan and are not held to the 16 commands allowed for scanning
  // replies; the scan stops after 26.
  EXPECT_EQ(Printer().commandsReceived, 26);
  EXPECT_EQ(Pauses(), 26u);
}

TEST_F(ScanExchange, DamagedListsFillOnlyWhatIsWhole) {
  const std::string longName(30, 'B');
  Networks({"A", longName}, 0);
  Script({"truncated"});
  // Half of the reply ends inside the second line: only "A" is whole.
  ScanResult result = RunAccessPointScan(kRigVid, kRigPid);
  EXPECT_TRUE(result.listFilled);
  EXPECT_EQ(Names(result), (std::vector<std::u16string>{u"A"}));

  // The first scan has used up its scripted step, so this one is next.
  Script({"oversized"});
  result = RunAccessPointScan(kRigVid, kRigPid);
  EXPECT_EQ(Names(result), (std::vector<std::u16string>{u"A", std::u16string(30, u'B')}));
}

TEST_F(ScanExchange, AZeroByteInANameEndsOnlyThatName) {
  // The explicit length 4 keeps the zero byte and the "t" after it; without it the string would
  // already end at "Ne" here.
  Networks({std::string("Ne\0t", 4), "Cafe"}, 0);
  ScanResult result = RunAccessPointScan(kRigVid, kRigPid);
  EXPECT_EQ(result.networks, (std::vector<ListedNetwork>{{u"Ne", "Ne"}, {u"Cafe", "Cafe"}}));
}

TEST_F(ScanExchange, NoPrinterNoScan) {
  ScanResult result = RunAccessPointScan(u"FFFF", kRigPid);
  EXPECT_FALSE(result.printerFound);
  EXPECT_EQ(Pauses(), 0u);
}

}  // namespace
