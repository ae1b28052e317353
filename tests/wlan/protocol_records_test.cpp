/*
 * Checks the text format spoken with the printer as plain functions on strings, with no printer
 * involved. Outgoing settings pass the input checks, are encoded and substituted, and become one
 * record of CR LF separated fields ended by a semicolon. Incoming bytes are cut to the reply's
 * text, classified by their opening literal, split into lines and parsed into parameters, or
 * refused as incomplete. The two directions are tied together: a station record is refused when
 * the printer's later answer with the same settings would not fit what the query reads.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wlan/wifi_records.h"

namespace {

// Takes int because values such as 0xC3 do not fit a signed char in a braced list. It also avoids
// hex escapes in literals, which swallow any hex digits that follow them.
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
  // The names cover each UTF-8 length. U+07FF is the last two-byte character: its upper five bits
  // give 0xC0 + 0x1F = 0xDF and its lower six 0x80 + 0x3F = 0xBF. U+1F600 is a surrogate pair in
  // UTF-16 and must come out as one four-byte character, not two of three bytes.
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
  // Works in place and keeps the length, one byte for one. A semicolon inside a field would
  // otherwise look like the end of the record.
  SubstituteRecordBytes(field);
  EXPECT_EQ(field, Bytes({'a', 0x01, 'b', 0x02, 'c', '\r', '\n', ':', '='}));
}

TEST(WifiAuthentication, CodeAndSelectionBothWays) {
  // Pairs of list selection and printer code. The codes do not follow the list order, so an index
  // must be converted and never sent as it is.
  const std::pair<int, int> codes[] = {{0, 0}, {1, 6}, {2, 4}, {3, 2}};
  for (auto [selection, code] : codes) EXPECT_EQ(AuthenticationCode(selection), code) << selection;

  // A field is read back only as the item whose code it is, and only where
  // the list has that item: the built-in list has two, a library's may have four.
  struct Case {
    std::string field;
    int listItems;
    std::optional<int> selection;
  };
  // The field is matched as text, so "06" and "6 " are not 6. Code "2" belongs to selection 3,
  // which needs a list of four items; with three it gives no selection.
  const Case cases[] = {
      {"0", 2, kAuthSelectionOpen}, {"6", 2, kAuthSelectionWpa2}, {"4", 4, 2}, {"2", 4, 3},
      {"4", 2, std::nullopt},       {"2", 2, std::nullopt},       {"2", 3, std::nullopt},
      {"06", 2, std::nullopt},      {"6 ", 2, std::nullopt},      {"", 2, std::nullopt},
      {"8", 4, std::nullopt},       {"0", 0, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AuthenticationSelection(c.field, c.listItems), c.selection) << c.field << " of " << c.listItems;
  }
}

TEST(WifiInputChecks, BoundariesOfNamesAndPasswords) {
  const std::u16string p7(7, u'a'), p8(8, u'a'), p63(63, u'a'), p64(64, u'a');
  // A result of 0 means accepted; otherwise it is the id of the text to show. Names of 1 to 16
  // characters pass.
  EXPECT_EQ(CheckAccessPointName(u"A"), 0u);
  EXPECT_EQ(CheckAccessPointName(std::u16string(16, u'n')), 0u);
  EXPECT_EQ(CheckAccessPointName(std::u16string(17, u'n')), kTextNameLength);
  EXPECT_EQ(CheckAccessPointName(u""), kTextNameLength);
  // The character check comes before the length check.
  EXPECT_EQ(CheckAccessPointName(std::u16string(17, u'n') + u"{"), kTextNameCharacters);
  // EncodeWifiName could encode this name, but the tool's own access point takes a narrower set of
  // characters than a network picked from the list.
  EXPECT_EQ(CheckAccessPointName(u"Caf\u00E9"), kTextNameCharacters);
  EXPECT_EQ(CheckAccessPointName(u"a\x1F"), kTextNameCharacters);

  struct PasswordCase {
    std::u16string password;
    int selection;
    UINT hotspot;
  };
  // Only WPA2 asks for at least 8 characters. With open authentication the upper limit of 63 still
  // holds, but with its own text, and selection 2 accepts 7 characters. The question mark and
  // semicolon are allowed because the record substitutes them.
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

  // There is no authentication selection here, so an empty password fails on its length. Together
  // with the hotspot cases, all four characters from "{" to "~" are seen to be refused.
  const std::pair<std::u16string, UINT> station[] = {
      {p8, 0u}, {p63, 0u}, {p7, kTextPasswordLength}, {p64, kTextPasswordLength}, {u"", kTextPasswordLength},
      {u"abcdefg|", kTextPasswordCharacters}, {u"abcdefg}", kTextPasswordCharacters}, {u"ab?d;fgh", 0u},
  };
  for (const auto& [password, text] : station) EXPECT_EQ(CheckStationPassword(password), text) << password.size();
}

TEST(WifiSetRecords, StationWithDhcpSendsPlaceholders) {
  StationSettings settings;
  settings.ssid = "Home?Net;";
  settings.password = u"pass?wor;d";
  settings.staticAddress = false;
  settings.address = IpAddress{10, 0, 0, 9};
  // The literal is split after \x02 because the letter d is a hex digit and would become part of
  // the escape.
  EXPECT_EQ(BuildStationRecord(settings),
            "SetwifiSTA=Home\x01Net\x02\r\npass\x01wor\x02"
            "d\r\nD\r\n1.2.3.4\r\n1.2.3.4\r\n1.2.3.4;");
}

TEST(WifiSetRecords, StationWithStaticAddressAndListedSsid) {
  StationSettings settings;
  // The SSID is held as bytes, unlike the password, so that a listed name is sent exactly as the
  // printer gave it.
  settings.ssid = "\xE4\xB8\xAD\xC3\xA9";
  settings.password = u"12345678";
  settings.staticAddress = true;
  settings.address = IpAddress{192, 168, 1, 20};
  settings.mask = IpAddress{255, 255, 255, 0};
  settings.gateway = IpAddress{192, 168, 1, 1};
  EXPECT_EQ(BuildStationRecord(settings),
            "SetwifiSTA=\xE4\xB8\xAD\xC3\xA9\r\n12345678\r\nS\r\n192.168.1.20\r\n255.255.255.0\r\n192.168.1.1;");
  // A network named in a legacy code page goes out in the bytes it was listed with.
  settings.ssid = "Caf\xE9";
  EXPECT_EQ(BuildStationRecord(settings),
            "SetwifiSTA=Caf\xE9\r\n12345678\r\nS\r\n192.168.1.20\r\n255.255.255.0\r\n192.168.1.1;");
}

TEST(WifiSetRecords, AccessPointOpenWithEmptyPassword) {
  AccessPointSettings settings;
  settings.name = u"PrinterAP";
  settings.authSelection = kAuthSelectionOpen;
  settings.address = IpAddress{192, 168, 223, 1};
  settings.mask = IpAddress{255, 255, 255, 0};
  settings.gateway = IpAddress{192, 168, 223, 1};
  // An empty password still takes up its line, which is why two CR LF pairs stand before the "S".
  // Dropping the line would shift every field after it.
  EXPECT_EQ(BuildAccessPointRecord(settings),
            "SetwifiAP=PrinterAP\r\n0\r\n\r\nS\r\n192.168.223.1\r\n255.255.255.0\r\n192.168.223.1;");
  // Selection 1 goes out as code 6.
  settings.authSelection = kAuthSelectionWpa2;
  settings.password = u"a?b;cdef";
  EXPECT_EQ(BuildAccessPointRecord(settings),
            "SetwifiAP=PrinterAP\r\n6\r\na\x01"
            "b\x02"
            "cdef\r\nS\r\n192.168.223.1\r\n255.255.255.0\r\n192.168.223.1;");
}

TEST(WifiSetRecords, LongestRecordsFitAndLongerSsidsAreRefused) {
  const IpAddress full = {255, 255, 255, 255};
  AccessPointSettings ap{std::u16string(16, u'n'), kAuthSelectionWpa2, std::u16string(63, u'p'), full, full, full, {}};
  ASSERT_TRUE(BuildAccessPointRecord(ap));
  // 10 for "SetwifiAP=", 16 for the name, 1 for the code, 63 for the password, 1 for "S", 45 for
  // the addresses, six CR LF and the semicolon: 10 + 16 + 1 + 63 + 1 + 45 + 12 + 1 = 149.
  EXPECT_EQ(BuildAccessPointRecord(ap)->size(), 149u);

  // What the station query would read back bounds the SSID: "8013,Wifi Sta
  // Param;" (20), the SSID, the password (63), "S" and three addresses of
  // 15, six CR LF: 141 bytes leave 114 of the 255 the query reads. The
  // record itself would have room for 122.
  StationSettings sta{std::string(114, 's'), std::u16string(63, u'p'), true, full, full, full};
  ASSERT_TRUE(BuildStationRecord(sta));
  // 11 for "SetwifiSTA=", then 114 + 63 + 1 + 45, five CR LF and the semicolon: 245. The reply to
  // a query would be exactly 255 bytes.
  EXPECT_EQ(BuildStationRecord(sta)->size(), 245u);
  sta.ssid.push_back('s');
  EXPECT_FALSE(BuildStationRecord(sta));
  // Bytes count: 38 three-byte characters fit, 38 and one more byte do not.
  std::string chinese;
  // 38 x 3 = 114 bytes, the same limit as above reached with a third of the characters.
  for (int i = 0; i < 38; ++i) chinese += "\xE4\xB8\xAD";
  sta.ssid = chinese;
  ASSERT_TRUE(BuildStationRecord(sta));
  sta.ssid = chinese + "s";
  EXPECT_FALSE(BuildStationRecord(sta));

  // A 119-byte name with a 63-character password: the 246-byte record fits,
  // the 256-byte reply would not.
  sta = {std::string(119, 's'), std::u16string(63, u'p'), true, IpAddress{192, 168, 100, 200},
         IpAddress{255, 255, 255, 0}, IpAddress{192, 168, 100, 1}};
  EXPECT_FALSE(BuildStationRecord(sta));
  // With 118 bytes the reply is 20 + 118 + 63 + 1 + 41 + 12 = 255, just within the read; the three
  // addresses take 15 + 13 + 13 = 41.
  sta.ssid.pop_back();
  ASSERT_TRUE(BuildStationRecord(sta));
  EXPECT_EQ(BuildStationRecord(sta)->size(), 245u);

  // With DHCP the printer reports the addresses its network gives it, which
  // may be 15 bytes each: 20 + 2 + 8 + 2 + 1 + 2 + 3 x 17 = 86 bytes leave 169.
  StationSettings dhcp{std::string(169, 's'), std::u16string(8, u'p'), false, {}, {}, {}};
  ASSERT_TRUE(BuildStationRecord(dhcp));
  // The record carries the 7-byte placeholders, so it is only 221 bytes long. The limit still
  // comes from the 15-byte addresses the printer may report later.
  EXPECT_EQ(BuildStationRecord(dhcp)->size(), 221u);
  dhcp.ssid.push_back('s');
  EXPECT_FALSE(BuildStationRecord(dhcp));
  // Without a password and with the shortest addresses, the SSID's 200-byte
  // work buffer is the bound: 200 bytes would still come back in 254.
  sta = {std::string(199, 's'), u"", true, IpAddress{}, IpAddress{}, IpAddress{}};
  ASSERT_TRUE(BuildStationRecord(sta));
  // 199 bytes is the longest SSID accepted under any settings tested here; the 200th is refused
  // even though the reply has room.
  sta.ssid.push_back('s');
  EXPECT_FALSE(BuildStationRecord(sta));
}

TEST(WifiSetRecords, AnAddressOrCodeTheToolCouldNotReadGoesBackAsThePrinterSentIt) {
  AccessPointSettings settings{u"Lab", 2, u"", WifiAddress::AsReported("300.168.223.1"),
                               IpAddress{255, 255, 255, 0}, WifiAddress::AsReported("1.2.3.4;x?"), "4"};
  EXPECT_EQ(BuildAccessPointRecord(settings),
            "SetwifiAP=Lab\r\n4\r\n\r\nS\r\n300.168.223.1\r\n255.255.255.0\r\n1.2.3.4\x02x\x01;");
  // The reported code wins over the selection: selection 2 alone would give 4, but "12" is sent.
  // The 19 characters compared reach up to the CR LF after the code.
  settings.reportedAuth = "12";
  EXPECT_EQ(BuildAccessPointRecord(settings)->substr(0, 19), "SetwifiAP=Lab\r\n12\r\n");
}

TEST(WifiReplies, ReplyEndsAtFirstZeroOrAtBytesReceived) {
  // The length is given explicitly because a view made from the literal alone would end at the
  // zero byte and hide the two bytes after it.
  const std::string_view received("8010\0xy", 7);
  EXPECT_EQ(ReplyText(received), "8010");
  // No zero byte lies within these two bytes, so the received length is what ends the text.
  EXPECT_EQ(ReplyText(received.substr(0, 2)), "80");
  EXPECT_EQ(ReplyText(received.substr(0, 0)), "");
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
  // Each literal must match from the start and in full. Data after it changes nothing, while a
  // missing final semicolon already makes the reply Other.
  for (auto [literal, reply] : replies) {
    const std::string text = literal;
    EXPECT_EQ(ClassifyReply(text), reply) << text;
    EXPECT_EQ(ClassifyReply(text + "tail\r\n"), reply) << text;
    EXPECT_EQ(ClassifyReply(text.substr(0, text.size() - 1)), WifiReply::Other) << text;
  }
  // Matching is case-sensitive.
  EXPECT_EQ(ClassifyReply("1001,busy,printing;"), WifiReply::Other);
  EXPECT_EQ(ClassifyReply("8012,Wifi ServerApList"), WifiReply::Other);
}

TEST(WifiReplies, ARefusalCutShortStillCarriesItsCode) {
  const std::string failure = "8003,Error,Set Wifi Sta Param Failure;";
  // The code counts only when the reply ends right after it or a comma follows: "8003" passes,
  // "80031,Error" does not. The wording is not compared, so the same sentence under 8004 is no
  // match. This catches a cut refusal that ClassifyReply would call Other.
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
  // The six lines after the literal are SSID, password, mode, address, mask and gateway, in that
  // order. A space inside the SSID belongs to the name.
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

TEST(WifiReplies, AnAddressThatIsNoFourPartsOf0To255IsKeptAsThePrinterSentIt) {
  const std::pair<std::string, WifiAddress> cases[] = {
      {"10.0.0.255", IpAddress{10, 0, 0, 255}},
      {"0.0.0.0", IpAddress{0, 0, 0, 0}},
      {"300.168.223.1", WifiAddress::AsReported("300.168.223.1")},
      {"999.1.1.1", WifiAddress::AsReported("999.1.1.1")},
      {"256.255.255.0", WifiAddress::AsReported("256.255.255.0")},
      {"-1.1.1.1", WifiAddress::AsReported("-1.1.1.1")},
      {"1.2.3.4.5", WifiAddress::AsReported("1.2.3.4.5")},
      {"010.1.1.1", WifiAddress::AsReported("010.1.1.1")},
      {"1.2.3.4 ", WifiAddress::AsReported("1.2.3.4 ")},
      {"a.b.c.d", WifiAddress::AsReported("a.b.c.d")},
  };
  for (const auto& [field, address] : cases) {
    // The tested field is the mask, between two valid addresses, so a failure can only come from
    // it.
    auto params = ParseStationReply("8013,Wifi Sta Param;N\r\np\r\nS\r\n1.1.1.1\r\n" + field + "\r\n2.2.2.2\r\n");
    ASSERT_TRUE(params) << field;
    EXPECT_EQ(params->mask, address) << field;
    // Holds for both kinds of address: turning it back into text must give what the printer sent,
    // so that unchanged settings can be sent back unchanged.
    EXPECT_EQ(AddressText(params->mask), field);
  }
}

TEST(WifiReplies, IncompleteStationRepliesAreNotData) {
  // In contrast to the odd addresses kept above, these replies are refused as a whole: nothing is
  // returned rather than a partly filled result.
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
      // An address with a control byte is damaged, not the printer's text.
      "8013,Wifi Sta Param;N\r\np\r\nD\r\n1.2.3.4\r\n5.6.7.8\r[x]\r\n9.9.9.9\r\n",
  };
  for (const char* reply : replies) EXPECT_FALSE(ParseStationReply(reply)) << reply;
}

TEST(WifiReplies, AccessPointReplyFields) {
  // The access point reply has no mode line: its second line is the authentication code and its
  // third the password. The name mixes three-byte, two-byte and plain characters.
  auto params = ParseAccessPointReply(
      "8014,Wifi P2P Param;AP\xE4\xB8\xAD\xC3\xA9x\r\n6\r\nwpa2pass\r\n192.168.223.1\r\n255.255.255.0\r\n192.168.223.1\r\n");
  ASSERT_TRUE(params);
  EXPECT_EQ(params->name, u"AP\u4E2D\u00E9x");
  EXPECT_EQ(params->authField, "6");
  EXPECT_EQ(params->password, u"wpa2pass");
  EXPECT_EQ(params->address, (IpAddress{192, 168, 223, 1}));
  EXPECT_EQ(params->mask, (IpAddress{255, 255, 255, 0}));
  EXPECT_EQ(params->gateway, (IpAddress{192, 168, 223, 1}));

  // An empty name and an empty password are still lines, so the reply has its six fields and is
  // valid.
  params = ParseAccessPointReply("8014,Wifi P2P Param;\r\n0\r\n\r\n1.1.1.1\r\n2.2.2.2\r\n3.3.3.3\r\n");
  ASSERT_TRUE(params);
  EXPECT_EQ(params->name, u"");
  EXPECT_EQ(params->password, u"");
}

TEST(WifiReplies, IncompleteAccessPointRepliesAreNotData) {
  // Besides missing lines and a three-part address, the last case has a line feed inside the code
  // field; a control byte there makes the reply damaged.
  const char* replies[] = {
      "8014,Wifi P2P",
      "8014,Wifi P2P Param;AP",
      "8014,Wifi P2P Param;AP\xE4\r\n0\r\n",
      "8014,Wifi P2P Param;AP\r\n0\r\npass\r\n1.1.1.1\r\n2.2.2.2\r\n",
      "8014,Wifi P2P Param;AP\r\n0\r\npass\r\n1.1.1.1\r\n2.2.2.2\r\n3.3.3\r\n",
      "8014,Wifi P2P Param;AP\r\n6\n\r\npass\r\n1.1.1.1\r\n2.2.2.2\r\n3.3.3.3\r\n",
  };
  for (const char* reply : replies) EXPECT_FALSE(ParseAccessPointReply(reply)) << reply;
}

// Takes a view so that lists with zero bytes inside reach the parser at full length.
std::vector<ListedNetwork> Listed(std::string_view received) { return ParseAccessPointList(received); }

// For "NetA50" the trailing "50" is dropped and "NetA" is kept both as shown text and as bytes.
// The two are counted as decoded characters: the name ending in two Chinese characters loses six
// bytes, while in "Ab" plus a lone 0xC3 the stray byte counts as one, so only "A" remains.
TEST(WifiReplies, AccessPointListDropsTwoCharactersPerLine) {
  EXPECT_EQ(Listed("8012,Wifi ServerApList;NetA50\r\n\xE5\xAE\xB6-5G72\r\n"),
            (std::vector<ListedNetwork>{{u"NetA", "NetA"}, {u"\u5BB6-5G", "\xE5\xAE\xB6-5G"}}));
  // Lines too short for a name are skipped, and text after the last CR LF is not a line.
  EXPECT_EQ(Listed("8012,Wifi ServerApList;ab\r\nx\r\nNetB99\r\nNetC"),
            (std::vector<ListedNetwork>{{u"NetB", "NetB"}}));
  EXPECT_TRUE(Listed("8012,Wifi ServerApList;").empty());
  // A list cut off inside its opening literal gives no networks, the same as an empty list.
  EXPECT_TRUE(Listed("8012").empty());
  // The two characters are whatever the line decodes to last, several bytes or one.
  EXPECT_EQ(Listed("8012,Wifi ServerApList;Net\xE5\xAE\xB6\xE5\xAE\xB6\r\nAb\xC3\r\n"),
            (std::vector<ListedNetwork>{{u"Net", "Net"}, {u"A", "A"}}));
}

// The sv suffix makes the view cover the zero bytes. In the second list the first name stops at
// "Ne", and the line that starts with a zero has no name left and is skipped.
TEST(WifiReplies, AccessPointListKeepsEachNamesBytes) {
  using namespace std::string_view_literals;
  // A name in a legacy code page keeps its bytes beside what the list shows.
  EXPECT_EQ(Listed("8012,Wifi ServerApList;Caf\xE9" "50\r\nCafe50\r\n"),
            (std::vector<ListedNetwork>{{u"Caf\uFFFD", "Caf\xE9"}, {u"Cafe", "Cafe"}}));
  // A zero byte ends the name it is in; the names after it are still there.
  EXPECT_EQ(Listed("8012,Wifi ServerApList;Ne\0tA50\r\n\0Hidden50\r\nCafe50\r\n\0\0"sv),
            (std::vector<ListedNetwork>{{u"Ne", "Ne"}, {u"Cafe", "Cafe"}}));
}

TEST(WifiReplies, SplitBySeparatorKeepsALeadingSeparator) {
  // Splitting stops once the rest begins with the separator, and that rest is kept whole: "1..2"
  // gives "1" and then ".2". A separator at the end adds no empty piece.
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"192.168.1.1", {"192", "168", "1", "1"}},
      {"1..2", {"1", ".2"}},
      {".1.2", {".1.2"}},
      {"1.2.", {"1", "2"}},
      {"", {}},
  };
  for (const auto& [text, pieces] : cases) EXPECT_EQ(SplitBySeparator(text, '.'), pieces);
}

TEST(WifiReplies, SplitReplyFieldsCountsCompleteLines) {
  std::vector<std::string> fields;
  // Six or seven complete lines are accepted; text after the last CR LF is not counted. Six lines
  // without the final CR LF are only five, and eight are too many. The size of 7 below also shows
  // that a call replaces what an earlier one left in the vector.
  EXPECT_TRUE(SplitReplyFields("a\r\nb\r\nc\r\nd\r\ne\r\nf\r\n", fields));
  EXPECT_TRUE(SplitReplyFields("a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nrest", fields));
  EXPECT_EQ(fields.size(), 7u);
  EXPECT_FALSE(SplitReplyFields("a\r\nb\r\nc\r\nd\r\ne\r\nf", fields));
  EXPECT_FALSE(SplitReplyFields("a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\n", fields));
}

}  // namespace
