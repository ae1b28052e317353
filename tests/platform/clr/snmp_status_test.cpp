/*
 * Runs the status component's methods against the network list of a simulated machine. The list
 * holds one address and name per line; discovery turns it into the net_devices line of the
 * parameter file beside the component, and the address queries answer from the same list. Every
 * Instance call builds a new object, so no test relies on state kept in one object between calls.
 */
#include "tests/platform/clr/support/installed_component.h"
#include "tests/support/things_in_place.h"

#include <fstream>
#include <functional>

using clr::Int32;
using clr::String;

using StatusComponent = InstalledComponent;

TEST_F(StatusComponent, DiscoveryWritesThePrintersFoundIntoTheParameterFile) {
  // Mixes what the reader has to accept: a comment, an empty line, both kinds of line end, a tab
  // as separator and blanks around an entry. None of it may show up in the names written.
  ListPrinters(
      "# address  name\n"
      "\n"
      "10.0.0.5   VK D4710LW\r\n"
      "  10.0.0.6\tback office  \n");
  const std::string expected =
      "[mdns]\r\n"
      "net_devices=VK D4710LW(10.0.0.5);back office(10.0.0.6)\r\n"
      "netdomain=local\r\n";

  // check_online_device returns nothing, so its entry supplies the 2 itself; for that method the
  // file comparison is the real check.
  const std::pair<const char*, std::function<Int32()>> runs[] = {
      {"mDNS_narv", [&] { return Static<Int32()>("mDNS_narv"); }},
      {"clr_narv", [&] { return Static<Int32(String)>("clr_narv", String(u"1_VK D4710LW")); }},
      {"check_online_device", [&] { return (Instance<void()>("check_online_device"), 2); }},
  };
  for (const auto& [name, run] : runs) {
    // Removed before each run, so that the file written by the previous one cannot satisfy the
    // comparison.
    std::filesystem::remove(folder / "D4710LW_NET_Param.ini");
    EXPECT_EQ(run(), 2) << name;
    EXPECT_EQ(ParamFileBytes(), expected) << name;
  }
}

TEST_F(StatusComponent, DiscoveryReplacesOnlyItsOwnKeysOfAShippedParameterFile) {
  // netdomain is present but empty and must be filled in on its own line; kept and the whole
  // second section must come through unchanged, even though that section names the old address
  // too.
  std::ofstream(folder / "D4710LW_NET_Param.ini", std::ios::binary)
      << "[mdns]\r\nnet_devices=old(10.9.9.9)\r\nnetdomain=\r\nkept=1\r\n[VK D4710LW Network]\r\ndomain=10.9.9.9\r\n";
  ListPrinters("10.0.0.5 a\n");

  EXPECT_EQ(Static<Int32()>("mDNS_narv"), 1);

  EXPECT_EQ(ParamFileBytes(),
            "[mdns]\r\nnet_devices=a(10.0.0.5)\r\nnetdomain=local\r\nkept=1\r\n[VK D4710LW Network]\r\n"
            "domain=10.9.9.9\r\n");
}

TEST_F(StatusComponent, AMachineWithoutANetworkFindsNothing) {
  EXPECT_EQ(Static<Int32()>("mDNS_narv"), 0);
  EXPECT_EQ(Static<Int32()>("get_online_device"), 0);
  // With no list file the answer is null; with a list that names no printer it is an empty string,
  // as the last check shows.
  EXPECT_EQ(Instance<String()>("get_net_printer_ips"), std::nullopt);
  EXPECT_EQ(ParamFileBytes(), "[mdns]\r\nnet_devices=\r\nnetdomain=local\r\n");

  ListPrinters("# nobody here\n");
  EXPECT_EQ(Instance<String()>("get_net_printer_ips"), String(u""));
}

TEST_F(StatusComponent, ListsTheAddressesOfTheOnlinePrinters) {
  ListPrinters("10.0.0.5 a\n10.0.0.6 b\n");
  EXPECT_EQ(Static<Int32()>("get_online_device"), 2);
  EXPECT_EQ(Instance<String()>("get_net_printer_ips"), String(u"10.0.0.5;10.0.0.6"));
}

TEST_F(StatusComponent, AnswersQueriesOnlyForAPrinterAtTheAddress) {
  ListPrinters("10.0.0.5 a\n");
  struct Case {
    String address;
    bool answers;
  };
  // Neither an empty nor a null address may match a printer, and the queries must answer both
  // without raising.
  const Case cases[] = {{u"10.0.0.5", true}, {u"10.0.0.6", false}, {u"", false}, {std::nullopt, false}};
  for (const Case& c : cases) {
    const std::string label = c.address ? std::string(c.address->begin(), c.address->end()) : "null";
    EXPECT_EQ(Instance<String(String, String)>("get_snmp_status", c.address, String(u"public")),
              c.answers ? String(u"online") : std::nullopt)
        << label;
    EXPECT_EQ(Instance<bool(String, Int32)>("check8260online", c.address, 3), c.answers) << label;
    EXPECT_EQ(Static<bool(String)>("MFCPrinterPort", c.address), c.answers) << label;
    for (const char* registration : {"registerPCto8260", "registerPCtoMFP"}) {
      if (c.answers) {
        EXPECT_NO_THROW(Instance<void(String)>(registration, c.address)) << label;
      } else {
        // Registration returns no value, so an exception is how it reports that no printer is at
        // the address.
        EXPECT_THROW(Instance<void(String)>(registration, c.address), clr::Exception) << label;
      }
    }
  }
}

TEST_F(StatusComponent, MovesAPrinterToAFreeAddress) {
  const std::string list = "10.0.0.5 a\n10.0.0.6 b\n";
  struct Case {
    const char16_t* from;
    const char16_t* to;
    bool moved;
  };
  const Case cases[] = {
      {u"10.0.0.9", u"10.0.0.7", false},  // nobody at the old address
      {u"10.0.0.5", u"10.0.0.6", false},  // the new address is taken
      {u"10.0.0.5", u"10.0.0", false},
      {u"10.0.0.5", u"host.local", false},
      {u"10.0.0.5", u"10.0.0.7", true},
  };
  for (const Case& c : cases) {
    // Written anew for each case, so a move made by one case cannot affect the next.
    ListPrinters(list);
    EXPECT_EQ(Instance<bool(String, String)>("changeIPofPrinter", String(c.from), String(c.to)), c.moved);
    // A refused move leaves the list byte for byte as it was; a successful one replaces the
    // address and keeps the name and the order of lines.
    EXPECT_EQ(NetworkList(), c.moved ? "10.0.0.7 a\n10.0.0.6 b\n" : list);
  }
}

TEST_F(StatusComponent, AMalformedListLineIsSkippedWithAMessageNamingIt) {
  // In order: a number above 255, name and address swapped, an address without a name, and an
  // address that runs into a letter.
  for (const char* bad : {"10.0.0.256 a", "printer 10.0.0.6", "10.0.0.6", "10.0.0.6x b"}) {
    ListPrinters(std::string("10.0.0.5 a\n") + bad + "\n10.0.0.7 c\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(Static<Int32()>("mDNS_narv"), 2) << bad;
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("line 2"), std::string::npos) << message;
    EXPECT_NE(message.find(bad), std::string::npos) << message;
    EXPECT_EQ(ParamFileBytes(), "[mdns]\r\nnet_devices=a(10.0.0.5);c(10.0.0.7)\r\nnetdomain=local\r\n") << bad;
  }
}

// A network list that is there but cannot be read is the component's error
// (as one it cannot write is), never an empty network, and never waited on.
TEST_F(StatusComponent, AListThatCannotBeReadIsAnError) {
  for (const Thing thing : {Thing::Fifo, Thing::Folder, Thing::Loop}) {
    const std::filesystem::path list = root.path() / "network" / "printers.txt";
    std::filesystem::create_directories(list.parent_path());
    PutInPlace(list, thing);
    // Opening a FIFO for reading normally blocks until there is a writer, so for that case
    // returning at all is part of what is checked.
    EXPECT_THROW(Static<Int32()>("mDNS_narv"), clr::Exception) << Standing(list);
    EXPECT_THROW(Instance<String()>("get_net_printer_ips"), clr::Exception) << Standing(list);
    std::filesystem::remove(list);
  }
}
