/*
 * Tests the simulated printer's command protocol on a plain state object, then the text form in
 * which that state is stored. A command goes in as bytes and an answer comes out, with the state
 * changed on the way: settings are stored, commands are counted, and countdowns and script steps
 * are used up. The order of calls within a test therefore matters, as later answers depend on
 * earlier ones. Just the last test needs a machine root, because it saves and loads.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/devices/sim/sim_printer.h"
#include "platform/win/sim/testing.h"

namespace {

// A state with both station and access point settings filled in. The station's name is one
// character of three UTF-8 bytes, so the answers are also checked for passing such bytes through
// unchanged.
SimPrinterState Configured() {
  SimPrinterState s;
  s.stationSsid = "\xE5\xAE\xB6";
  s.stationPassword = "secret99";
  s.stationMode = "S";
  s.stationAddress = "192.168.1.20";
  s.stationMask = "255.255.255.0";
  s.stationGateway = "192.168.1.1";
  s.apName = "PrinterAP";
  s.apAuthCode = 6;
  s.apPassword = "wpa2pass";
  s.networks = {"NetA", "NetB"};
  return s;
}

// Gives just the bytes and takes the state by reference, since answering changes it. Tests that
// care about silence or delay call AnswerCommand directly.
std::string Answer(SimPrinterState& s, std::string_view command) { return AnswerCommand(s, command).bytes; }

TEST(SimPrinter, QueriesAnswerFromTheSettings) {
  SimPrinterState s = Configured();
  EXPECT_EQ(Answer(s, "CheckwifiSTA?"),
            "8013,Wifi Sta Param;\xE5\xAE\xB6\r\nsecret99\r\nS\r\n192.168.1.20\r\n255.255.255.0\r\n192.168.1.1\r\n");
  // The access point's addresses are not set in Configured, so these are the state's defaults.
  EXPECT_EQ(Answer(s, "CheckwifiAP?"),
            "8014,Wifi P2P Param;PrinterAP\r\n6\r\nwpa2pass\r\n192.168.223.1\r\n255.255.255.0\r\n192.168.223.1\r\n");
  EXPECT_EQ(Answer(s, "Checkwifiserver?"), "8012,Wifi ServerApList;NetA50\r\nNetB50\r\n");
  EXPECT_FALSE(AnswerCommand(s, "Hello?").answered);
  // The unknown command got no answer but still counts as received.
  EXPECT_EQ(s.commandsReceived, 4);
}

TEST(SimPrinter, FlagsDecideTheAnswer) {
  SimPrinterState s = Configured();
  // Two queries are told that a scan is running, and the third gets the list.
  s.scanningReplies = 2;
  EXPECT_EQ(Answer(s, "Checkwifiserver?"), "8011,Wifi Scaning AP;");
  EXPECT_EQ(Answer(s, "Checkwifiserver?"), "8011,Wifi Scaning AP;");
  EXPECT_EQ(Answer(s, "Checkwifiserver?"), "8012,Wifi ServerApList;NetA50\r\nNetB50\r\n");
  s.networks.clear();
  EXPECT_EQ(Answer(s, "Checkwifiserver?"), "8010,Wifi Scan noap;");
  // Flags set from here on stay set, so each new answer also shows which condition wins: busy
  // before unsupported mode, that before a disabled module, and that before an empty list.
  s.moduleDisabled = true;
  EXPECT_EQ(Answer(s, "Checkwifiserver?"), "8009,Error,Wifi Modul Disabled;");
  s.modeUnsupported = true;
  EXPECT_EQ(Answer(s, "CheckwifiAP?"), "8001,Error,Current Wifi Mode Unsupported;");
  EXPECT_EQ(Answer(s, "Checkwifiserver?"), "8001,Error,Current Wifi Mode Unsupported;");
  s.busy = true;
  // Busy is answered before the record is looked at, though this one is malformed.
  EXPECT_EQ(Answer(s, "SetwifiAP=x"), "1001,Busy,Printing;");
}

TEST(SimPrinter, SetRecordsChangeTheSettingsOnlyWhenWellFormed) {
  SimPrinterState s = Configured();
  EXPECT_EQ(Answer(s, "SetwifiSTA=Cafe\x01\r\npass\x02word\r\nS\r\n10.0.0.5\r\n255.0.0.0\r\n10.0.0.1;"),
            "8002,OK,Set Wifi Sta Param Success;");
  // Inside a field the byte 1 stands for a question mark and the byte 2 for a semicolon, the
  // character that ends the record.
  EXPECT_EQ(s.stationSsid, "Cafe?");
  EXPECT_EQ(s.stationPassword, "pass;word");
  EXPECT_EQ(s.stationAddress, "10.0.0.5");
  EXPECT_EQ(Answer(s, "SetwifiSTA=Home\r\n12345678\r\nD\r\n1.2.3.4\r\n1.2.3.4\r\n1.2.3.4;"),
            "8002,OK,Set Wifi Sta Param Success;");
  EXPECT_EQ(s.stationMode, "D");
  // In mode D the addresses in the record are not stored, so the ones from the earlier S record
  // remain.
  EXPECT_EQ(s.stationAddress, "10.0.0.5");

  // The first four fail on an octet of 256, an unknown mode, a missing field and a missing final
  // semicolon. The last name writes one character as two UTF-16 surrogates of three bytes each,
  // which is not valid UTF-8.
  const char* badStation[] = {
      "SetwifiSTA=Home\r\n12345678\r\nS\r\n10.0.0.256\r\n255.0.0.0\r\n10.0.0.1;",
      "SetwifiSTA=Home\r\n12345678\r\nX\r\n1.2.3.4\r\n1.2.3.4\r\n1.2.3.4;",
      "SetwifiSTA=Home\r\n12345678\r\nD\r\n1.2.3.4\r\n1.2.3.4;",
      "SetwifiSTA=Home\r\n12345678\r\nD\r\n1.2.3.4\r\n1.2.3.4\r\n1.2.3.4",
      // Names are UTF-8: a Latin-1 byte or an overlong form is no network's name.
      "SetwifiSTA=Caf\xE9\r\n12345678\r\nD\r\n1.2.3.4\r\n1.2.3.4\r\n1.2.3.4;",
      "SetwifiSTA=\xE0\x84\x80\r\n12345678\r\nD\r\n1.2.3.4\r\n1.2.3.4\r\n1.2.3.4;",
      "SetwifiSTA=\xED\xA0\xBD\xED\xB8\x80\r\n12345678\r\nD\r\n1.2.3.4\r\n1.2.3.4\r\n1.2.3.4;",
  };
  for (const char* record : badStation) EXPECT_EQ(Answer(s, record), "8003,Error,Set Wifi Sta Param Failure;");
  // Home comes from the last accepted record. Several refused ones carry the same name, so the
  // Caf\xE9 style records are the ones this check would catch.
  EXPECT_EQ(s.stationSsid, "Home");

  EXPECT_EQ(Answer(s, "SetwifiAP=Lab\r\n0\r\n\r\nS\r\n192.168.9.1\r\n255.255.255.0\r\n192.168.9.1;"),
            "8004,OK,Set Wifi P2P Param Success;");
  EXPECT_EQ(s.apName, "Lab");
  EXPECT_EQ(s.apAuthCode, 0);
  EXPECT_EQ(s.apPassword, "");
  // Code 7 is refused, and so is the 18-byte name in the next record; the name stays Lab after
  // these failures.
  EXPECT_EQ(Answer(s, "SetwifiAP=Lab\r\n7\r\n\r\nS\r\n1.1.1.1\r\n1.1.1.1\r\n1.1.1.1;"),
            "8005,Error,Set Wifi P2P Param Failure;");
  EXPECT_EQ(Answer(s, "SetwifiAP=ThisNameIsTooLong!\r\n0\r\n\r\nS\r\n1.1.1.1\r\n1.1.1.1\r\n1.1.1.1;"),
            "8005,Error,Set Wifi P2P Param Failure;");
  EXPECT_EQ(Answer(s, "SetwifiAP=L\xE9\r\n0\r\n\r\nS\r\n1.1.1.1\r\n1.1.1.1\r\n1.1.1.1;"),
            "8005,Error,Set Wifi P2P Param Failure;");
  EXPECT_EQ(s.apName, "Lab");

  // Well-formed UTF-8 of two and four bytes is accepted. The four-byte character is the same one
  // that was refused above as a surrogate pair.
  EXPECT_EQ(Answer(s, "SetwifiSTA=Caf\xC3\xA9 \xF0\x9F\x98\x80\r\n12345678\r\nD\r\n1.2.3.4\r\n1.2.3.4\r\n1.2.3.4;"),
            "8002,OK,Set Wifi Sta Param Success;");
  EXPECT_EQ(s.stationSsid, "Caf\xC3\xA9 \xF0\x9F\x98\x80");
}

TEST(SimPrinter, ScriptStepsAlterTheNextAnswersInOrder) {
  SimPrinterState s = Configured();
  // Each command uses up one step from the front, so the six steps shape the next six answers.
  s.script = {*ParseScriptStep("truncated"), *ParseScriptStep("garbled"), *ParseScriptStep("oversized"),
              *ParseScriptStep("late:12000"), *ParseScriptStep("silent"), *ParseScriptStep("raw:8010\\r\\n\\x01")};
  const std::string normal = "8012,Wifi ServerApList;NetA50\r\nNetB50\r\n";
  // The normal answer has 39 bytes, so the truncated one is its first 19.
  EXPECT_EQ(Answer(s, "Checkwifiserver?"), normal.substr(0, normal.size() / 2));
  std::string garbled = Answer(s, "Checkwifiserver?");
  EXPECT_EQ(garbled.size(), normal.size());
  EXPECT_NE(garbled.substr(0, 4), "8012");
  // The oversized step adds 13000 bytes to the normal answer.
  EXPECT_EQ(Answer(s, "Checkwifiserver?").size(), normal.size() + 13000);
  SimAnswer late = AnswerCommand(s, "Checkwifiserver?");
  EXPECT_EQ(late.delayMs, 12000u);
  EXPECT_EQ(late.bytes, normal);
  EXPECT_FALSE(AnswerCommand(s, "Checkwifiserver?").answered);
  EXPECT_EQ(Answer(s, "Checkwifiserver?"), std::string("8010\r\n\x01"));
  // With the script used up, answers are normal again.
  EXPECT_EQ(Answer(s, "Checkwifiserver?"), normal);
  EXPECT_FALSE(ParseScriptStep("loud"));
}

TEST(SimPrinter, StateSurvivesItsTextForm) {
  ScopedMachineRoot root;
  SimPrinterState s = Configured();
  // The stored form holds one setting a line, so backslashes, line breaks and control bytes must
  // be escaped on saving and restored on loading.
  s.stationPassword = "a\\b\r\n\x01";
  s.busy = true;
  s.scanningReplies = 15;
  s.writeChunk = 5;
  s.script = {*ParseScriptStep("raw:x\\\\y"), *ParseScriptStep("late:300")};
  ASSERT_TRUE(SaveSimPrinter(u"lab", s));
  SimPrinterState loaded = LoadSimPrinter(u"lab");
  EXPECT_EQ(SimPrinterText(loaded), SimPrinterText(s));
  EXPECT_EQ(loaded.stationPassword, s.stationPassword);
  // The step's text is x, two backslashes, y; reading it turns the escaped pair into one
  // backslash, and saving must escape it again.
  EXPECT_EQ(loaded.script[0].raw, "x\\y");
  // The printer's name becomes part of a file name, so one that holds a path is refused.
  EXPECT_FALSE(SaveSimPrinter(u"../escape", s));
  // A printer nobody has set up yet has the default settings.
  EXPECT_EQ(SimPrinterText(LoadSimPrinter(u"fresh")), SimPrinterText(SimPrinterState{}));
}

}  // namespace
