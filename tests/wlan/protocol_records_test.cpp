#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wlan/wifi_records.h"

namespace {

std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int v : values) bytes.push_back(static_cast<char>(v));
  return bytes;
}

TEST(WifiNameEncoding, NamesTravelAsUtf8) {
  struct Case {
    std::u16string name;
    std::string bytes;
  };
  const Case cases[] = {
      {u"Net-1", "Net-1"},
      {u"\u00E9", Bytes({0xC3, 0xA9})},
      {u"\u0100", Bytes({0xC4, 0x80})},
      {u"\u07FF", Bytes({0xDF, 0xBF})},
      {u"\u4E2D", Bytes({0xE4, 0xB8, 0xAD})},
      {u"\U0001F600", Bytes({0xF0, 0x9F, 0x98, 0x80})},
      // A surrogate without its partner is no character.
      {std::u16string(1, static_cast<char16_t>(0xD83D)), Bytes({0xEF, 0xBF, 0xBD})},
  };
  for (const Case& c : cases) EXPECT_EQ(EncodeWifiName(c.name), c.bytes);
}

TEST(WifiRecordSubstitution, QuestionMarkAndSemicolonOnly) {
  std::string field = "a?b;c\r\n:=";
  SubstituteRecordBytes(field);
  EXPECT_EQ(field, Bytes({'a', 0x01, 'b', 0x02, 'c', '\r', '\n', ':', '='}));
}

TEST(WifiAuthentication, CodeAndSelectionBothWays) {
  const std::pair<int, int> codes[] = {{0, 0}, {1, 6}, {2, 4}, {3, 2}};
  for (auto [selection, code] : codes) EXPECT_EQ(AuthenticationCode(selection), code) << selection;
  EXPECT_EQ(AuthenticationSelection(0), kAuthSelectionOpen);
  EXPECT_EQ(AuthenticationSelection(6), kAuthSelectionWpa2);
  EXPECT_EQ(AuthenticationSelection(4), 1);
  EXPECT_EQ(AuthenticationSelection(2), 0);
}

TEST(WifiInputChecks, BoundariesOfNamesAndPasswords) {
  const std::u16string p7(7, u'a'), p8(8, u'a'), p63(63, u'a'), p64(64, u'a');
  EXPECT_EQ(CheckAccessPointName(u"A"), 0u);
  EXPECT_EQ(CheckAccessPointName(std::u16string(16, u'n')), 0u);
  EXPECT_EQ(CheckAccessPointName(std::u16string(17, u'n')), kTextNameLength);
  EXPECT_EQ(CheckAccessPointName(u""), kTextNameLength);
  // The character check comes before the length check.
  EXPECT_EQ(CheckAccessPointName(std::u16string(17, u'n') + u"{"), kTextNameCharacters);
  EXPECT_EQ(CheckAccessPointName(u"Caf\u00E9"), kTextNameCharacters);
  EXPECT_EQ(CheckAccessPointName(u"a\x1F"), kTextNameCharacters);

  struct PasswordCase {
    std::u16string password;
    int selection;
    UINT hotspot;
  };
  const PasswordCase hotspot[] = {
      {p8, kAuthSelectionWpa2, 0},
      {p63, kAuthSelectionWpa2, 0},
      {p7, kAuthSelectionWpa2, kTextPasswordLength},
      {p64, kAuthSelectionWpa2, kTextPasswordLength},
      {p64, kAuthSelectionOpen, kTextPasswordTooLong},
      {p7, kAuthSelectionOpen, 0},
      {u"", kAuthSelectionOpen, 0},
      {p8, kAuthSelectionOpen, 0},
      {p7, 2, 0},
      {u"abcdefg{", kAuthSelectionWpa2, kTextPasswordCharacters},
      {u"abcdefg~", kAuthSelectionOpen, kTextPasswordCharacters},
      {u"ab?d;fgh", kAuthSelectionWpa2, 0},
  };
  for (const auto& c : hotspot) {
    EXPECT_EQ(CheckAccessPointPassword(c.password, c.selection), c.hotspot)
        << c.password.size() << " selection " << c.selection;
  }

  const std::pair<std::u16string, UINT> station[] = {
      {p8, 0u}, {p63, 0u}, {p7, kTextPasswordLength}, {p64, kTextPasswordLength}, {u"", kTextPasswordLength},
      {u"abcdefg|", kTextPasswordCharacters}, {u"abcdefg}", kTextPasswordCharacters}, {u"ab?d;fgh", 0u},
  };
  for (const auto& [password, text] : station) EXPECT_EQ(CheckStationPassword(password), text) << password.size();
}

TEST(WifiSetRecords, StationWithDhcpSendsPlaceholders) {
  StationSettings settings;
  settings.ssid = u"Home?Net;";
  settings.password = u"pass?wor;d";
  settings.staticAddress = false;
  settings.address = {10, 0, 0, 9};
  EXPECT_EQ(BuildStationRecord(settings),
            "SetwifiSTA=Home\x01Net\x02\r\npass\x01wor\x02"
            "d\r\nD\r\n1.2.3.4\r\n1.2.3.4\r\n1.2.3.4;");
}

TEST(WifiSetRecords, StationWithStaticAddressAndEncodedSsid) {
  StationSettings settings;
  settings.ssid = u"\u4E2D\u00E9";
  settings.password = u"12345678";
  settings.staticAddress = true;
  settings.address = {192, 168, 1, 20};
  settings.mask = {255, 255, 255, 0};
  settings.gateway = {192, 168, 1, 1};
  EXPECT_EQ(BuildStationRecord(settings),
            "SetwifiSTA=\xE4\xB8\xAD\xC3\xA9\r\n12345678\r\nS\r\n192.168.1.20\r\n255.255.255.0\r\n192.168.1.1;");
}

TEST(WifiSetRecords, AccessPointOpenWithEmptyPassword) {
  AccessPointSettings settings;
  settings.name = u"PrinterAP";
  settings.authSelection = kAuthSelectionOpen;
  settings.address = {192, 168, 223, 1};
  settings.mask = {255, 255, 255, 0};
  settings.gateway = {192, 168, 223, 1};
  EXPECT_EQ(BuildAccessPointRecord(settings),
            "SetwifiAP=PrinterAP\r\n0\r\n\r\nS\r\n192.168.223.1\r\n255.255.255.0\r\n192.168.223.1;");
  settings.authSelection = kAuthSelectionWpa2;
  settings.password = u"a?b;cdef";
  EXPECT_EQ(BuildAccessPointRecord(settings),
            "SetwifiAP=PrinterAP\r\n6\r\na\x01"
            "b\x02"
            "cdef\r\nS\r\n192.168.223.1\r\n255.255.255.0\r\n192.168.223.1;");
}

TEST(WifiSetRecords, LongestRecordsFitAndLongerSsidsAreRefused) {
  const IpAddress full = {255, 255, 255, 255};
  AccessPointSettings ap{std::u16string(16, u'n'), kAuthSelectionWpa2, std::u16string(63, u'p'), full, full, full};
  ASSERT_TRUE(BuildAccessPointRecord(ap));
  EXPECT_EQ(BuildAccessPointRecord(ap)->size(), 149u);

  // 131 bytes around the SSID leave 124 for it in a 255-byte record.
  StationSettings sta{std::u16string(124, u's'), std::u16string(63, u'p'), true, full, full, full};
  ASSERT_TRUE(BuildStationRecord(sta));
  EXPECT_EQ(BuildStationRecord(sta)->size(), kRecordBufferSize);
  sta.ssid.push_back(u's');
  EXPECT_FALSE(BuildStationRecord(sta));
  // Encoded lengths count: 41 three-byte units fit, 42 do not.
  sta.ssid = std::u16string(41, u'\u4E2D') + u"s";
  ASSERT_TRUE(BuildStationRecord(sta));
  sta.ssid = std::u16string(42, u'\u4E2D');
  EXPECT_FALSE(BuildStationRecord(sta));

  // With DHCP the record has room, but the SSID's work buffer does not.
  StationSettings dhcp{std::u16string(199, u's'), std::u16string(8, u'p'), false, {}, {}, {}};
  ASSERT_TRUE(BuildStationRecord(dhcp));
  EXPECT_EQ(BuildStationRecord(dhcp)->size(), 251u);
  dhcp.ssid.push_back(u's');
  EXPECT_FALSE(BuildStationRecord(dhcp));
}

TEST(WifiReplies, ReplyEndsAtFirstZeroOrAtBytesReceived) {
  const BYTE buffer[] = {'8', '0', '1', '0', 0, 'x', 'y'};
  EXPECT_EQ(ReplyText(buffer, sizeof buffer), "8010");
  EXPECT_EQ(ReplyText(buffer, 2), "80");
  EXPECT_EQ(ReplyText(buffer, 0), "");
}

TEST(WifiReplies, ThePrintersRepliesAreRecognisedWithDataAfterThem) {
  const std::pair<const char*, WifiReply> replies[] = {
      {"1001,Busy,Printing;", WifiReply::Busy},
      {"8001,Error,Current Wifi Mode Unsupported;", WifiReply::ModeUnsupported},
      {"8002,OK,Set Wifi Sta Param Success;", WifiReply::StationSetSuccess},
      {"8003,Error,Set Wifi Sta Param Failure;", WifiReply::StationSetFailure},
      {"8004,OK,Set Wifi P2P Param Success;", WifiReply::AccessPointSetSuccess},
      {"8005,Error,Set Wifi P2P Param Failure;", WifiReply::AccessPointSetFailure},
      {"8009,Error,Wifi Modul Disabled;", WifiReply::ModuleDisabled},
      {"8010,Wifi Scan noap;", WifiReply::ScanNoAp},
      {"8011,Wifi Scaning AP;", WifiReply::Scanning},
      {"8012,Wifi ServerApList;", WifiReply::ApList},
      {"8013,Wifi Sta Param;", WifiReply::StationParam},
      {"8014,Wifi P2P Param;", WifiReply::AccessPointParam},
  };
  for (auto [literal, reply] : replies) {
    const std::string text = literal;
    EXPECT_EQ(ClassifyReply(text), reply) << text;
    EXPECT_EQ(ClassifyReply(text + "tail\r\n"), reply) << text;
    EXPECT_EQ(ClassifyReply(text.substr(0, text.size() - 1)), WifiReply::Other) << text;
  }
  EXPECT_EQ(ClassifyReply("1001,busy,printing;"), WifiReply::Other);
  EXPECT_EQ(ClassifyReply("8012,Wifi ServerApList"), WifiReply::Other);
}

TEST(WifiReplies, ARefusalCutShortStillCarriesItsCode) {
  const std::string failure = "8003,Error,Set Wifi Sta Param Failure;";
  const std::pair<std::string, bool> cases[] = {
      {failure, true},
      {"8003,Error,Set Wi", true},
      {"8003,", true},
      {"8003", true},
      {"800", false},
      {"80031,Error", false},
      {"8004,Error,Set Wifi Sta Param Failure;", false},
      {"", false},
  };
  for (const auto& [reply, refused] : cases) EXPECT_EQ(ReplyHasCode(reply, failure), refused) << reply;
}

TEST(WifiReplies, StationReplyFields) {
  auto params = ParseStationReply(
      "8013,Wifi Sta Param;\xE5\xAE\xB6 Net\r\nsecret99\r\nS\r\n192.168.1.20\r\n255.255.255.0\r\n192.168.1.1\r\n");
  ASSERT_TRUE(params);
  EXPECT_EQ(params->ssid, u"\u5BB6 Net");
  EXPECT_EQ(params->password, u"secret99");
  EXPECT_EQ(params->mode, u"S");
  EXPECT_EQ(params->address, (IpAddress{192, 168, 1, 20}));
  EXPECT_EQ(params->mask, (IpAddress{255, 255, 255, 0}));
  EXPECT_EQ(params->gateway, (IpAddress{192, 168, 1, 1}));

  // A seventh line is not read; a mode other than S or D is passed on as it is.
  params = ParseStationReply("8013,Wifi Sta Param;N\r\np\r\nX\r\n1.2.3.4\r\n5.6.7.8\r\n9.10.11.12\r\nextra\r\n");
  ASSERT_TRUE(params);
  EXPECT_EQ(params->mode, u"X");
  EXPECT_EQ(params->gateway, (IpAddress{9, 10, 11, 12}));
}

TEST(WifiReplies, IncompleteStationRepliesAreNotData) {
  const char* replies[] = {
      "",
      "8013,Wifi Sta Param;",
      // Five fields: the gateway line is missing.
      "8013,Wifi Sta Param;N\r\np\r\nD\r\n1.2.3.4\r\n5.6.7.8\r\n",
      // The last field has no CR LF, so it is not a field.
      "8013,Wifi Sta Param;N\r\np\r\nD\r\n1.2.3.4\r\n5.6.7.8\r\n9.9.9.9",
      // An address with three parts, or with an empty part.
      "8013,Wifi Sta Param;N\r\np\r\nD\r\n1.2.3\r\n5.6.7.8\r\n9.9.9.9\r\n",
      "8013,Wifi Sta Param;N\r\np\r\nD\r\n1.2.3.4\r\n5..7.8\r\n9.9.9.9\r\n",
  };
  for (const char* reply : replies) EXPECT_FALSE(ParseStationReply(reply)) << reply;
}

TEST(WifiReplies, AccessPointReplyFields) {
  auto params = ParseAccessPointReply(
      "8014,Wifi P2P Param;AP\xE4\xB8\xAD\xC3\xA9x\r\n6\r\nwpa2pass\r\n192.168.223.1\r\n255.255.255.0\r\n192.168.223.1\r\n");
  ASSERT_TRUE(params);
  EXPECT_EQ(params->name, u"AP\u4E2D\u00E9x");
  EXPECT_EQ(params->authCode, 6);
  EXPECT_EQ(AuthenticationSelection(params->authCode), kAuthSelectionWpa2);
  EXPECT_EQ(params->password, u"wpa2pass");
  EXPECT_EQ(params->address, (IpAddress{192, 168, 223, 1}));
  EXPECT_EQ(params->mask, (IpAddress{255, 255, 255, 0}));
  EXPECT_EQ(params->gateway, (IpAddress{192, 168, 223, 1}));

  params = ParseAccessPointReply("8014,Wifi P2P Param;\r\n0\r\n\r\n1.1.1.1\r\n2.2.2.2\r\n3.3.3.3\r\n");
  ASSERT_TRUE(params);
  EXPECT_EQ(params->name, u"");
  EXPECT_EQ(params->password, u"");
}

TEST(WifiReplies, IncompleteAccessPointRepliesAreNotData) {
  const char* replies[] = {
      "8014,Wifi P2P",
      "8014,Wifi P2P Param;AP",
      "8014,Wifi P2P Param;AP\xE4\r\n0\r\n",
      "8014,Wifi P2P Param;AP\r\n0\r\npass\r\n1.1.1.1\r\n2.2.2.2\r\n",
      "8014,Wifi P2P Param;AP\r\n0\r\npass\r\n1.1.1.1\r\n2.2.2.2\r\n3.3.3\r\n",
  };
  for (const char* reply : replies) EXPECT_FALSE(ParseAccessPointReply(reply)) << reply;
}

TEST(WifiReplies, AccessPointListDropsTwoCharactersPerLine) {
  EXPECT_EQ(ParseAccessPointList("8012,Wifi ServerApList;NetA50\r\n\xE5\xAE\xB6-5G72\r\n"),
            (std::vector<std::u16string>{u"NetA", u"\u5BB6-5G"}));
  // Lines too short for a name are skipped, and text after the last CR LF is not a line.
  EXPECT_EQ(ParseAccessPointList("8012,Wifi ServerApList;ab\r\nx\r\nNetB99\r\nNetC"),
            (std::vector<std::u16string>{u"NetB"}));
  EXPECT_TRUE(ParseAccessPointList("8012,Wifi ServerApList;").empty());
  EXPECT_TRUE(ParseAccessPointList("8012").empty());
}

TEST(WifiReplies, SplitBySeparatorKeepsALeadingSeparator) {
  const std::pair<std::u16string, std::vector<std::u16string>> cases[] = {
      {u"192.168.1.1", {u"192", u"168", u"1", u"1"}},
      {u"1..2", {u"1", u".2"}},
      {u".1.2", {u".1.2"}},
      {u"1.2.", {u"1", u"2"}},
      {u"", {}},
  };
  for (const auto& [text, pieces] : cases) EXPECT_EQ(SplitBySeparator(text, u'.'), pieces);
}

TEST(WifiReplies, SplitReplyFieldsCountsCompleteLines) {
  std::vector<std::u16string> fields;
  EXPECT_TRUE(SplitReplyFields(u"a\r\nb\r\nc\r\nd\r\ne\r\nf\r\n", fields));
  EXPECT_TRUE(SplitReplyFields(u"a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nrest", fields));
  EXPECT_EQ(fields.size(), 7u);
  EXPECT_FALSE(SplitReplyFields(u"a\r\nb\r\nc\r\nd\r\ne\r\nf", fields));
  EXPECT_FALSE(SplitReplyFields(u"a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\n", fields));
}

}  // namespace
