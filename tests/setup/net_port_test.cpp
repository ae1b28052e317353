// The network steps of the print-driver object: the discovery run through the
// hosted status component and the TCP/IP port of a chosen device entry.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/clr/sim/hosted_calls.h"
#include "platform/holders/holder.h"
#include "platform/win/profile.h"
#include "platform/win/services/sim/services_sim.h"
#include "platform/win/sim/host_files.h"
#include "setup/print_driver.h"
#include "setup/tcpip_port.h"
#include "tests/setup/support/driver_machine.h"
#include "tests/status/support/built_files.h"

namespace {

namespace fs = std::filesystem;

// Discovery writes the device list to this file and AddTcpIpPort records the chosen address in it,
// so both groups of tests read their results here.
constexpr char16_t kParamFile[] = u"C:\\Program Files (x86)\\VK\\D4710LW\\D4710LW_NET_Param.ini";

// Turns a Windows path into its place under the mapped machine root, so that the filesystem calls
// of the host can work on it.
fs::path Mapped(const std::u16string& windowsPath) { return MapWindowsPath(windowsPath).value(); }

std::u16string ReadKey(const char16_t* section, const char16_t* key) {
  WCHAR value[1024] = {};
  // The default text separates a missing key from one that is present but empty, a difference the
  // port tests rely on.
  GetPrivateProfileStringW(section, key, u"<none>", value, 1024, kParamFile);
  return value;
}

// The data folder is there, as discovery leaves it.
class NetPort : public DriverMachine {
 protected:
  // These tests do not run discovery first, and writing a profile string creates a missing file
  // but not its folder.
  NetPort() { fs::create_directories(Mapped(u"C:\\Program Files (x86)\\VK\\D4710LW")); }
};

// ---- The port record, laid out by hand ------------------------------------

void PutDword(PortRecordBytes& bytes, size_t offset, DWORD value) {
  // Lowest byte first: 964 is 0x03C4 and is stored as C4 03 00 00.
  for (size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<BYTE>(value >> (8 * i));
}
// Writes UTF-16 with the low byte first, two bytes per character. The high bytes and the
// terminator are not written, so the record must start out zeroed.
void PutAscii(PortRecordBytes& bytes, size_t offset, const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) bytes[offset + 2 * i] = static_cast<BYTE>(text[i]);
}

// The offsets follow from the field sizes: 64 characters for the port name take 128 bytes, and 49
// for the host name lead from 144 to 242. The last number starts at 960 and ends at 964, the size
// the record states. Bytes not set here, such as 140 to 143, must be zero.
TEST(PortRecord, IsARawPortOn9100WithSnmpByteForByte) {
  PortRecordBytes expected{};
  PutAscii(expected, 0, "192.168.1.20");
  PutDword(expected, 128, 1);    // version
  PutDword(expected, 132, 1);    // raw TCP
  PutDword(expected, 136, 964);  // size
  PutAscii(expected, 144, "192.168.1.20");
  PutAscii(expected, 242, "public");
  PutAscii(expected, 378, "192.168.1.20");
  PutDword(expected, 952, 9100);
  PutDword(expected, 956, 1);  // SNMP on
  PutDword(expected, 960, 1);  // device index
  EXPECT_EQ(EncodePortRecord(u"192.168.1.20", kSnmpCommunity), expected);
  // Two bytes are checked as plain numbers, so that a mistake in PutDword cannot hide in both the
  // expected and the actual record. 9100 is 0x238C, which puts 0x23 at 953.
  EXPECT_EQ(expected[136], 0xC4);
  EXPECT_EQ(expected[953], 0x23);
}

TEST(PortRecord, EachTextIsCutToItsFieldBeforeTheTerminator) {
  std::string entry;
  // Seventy characters are longer than each of the three fields that take the entry, and the
  // running alphabet would reveal a cut at the wrong end.
  for (int i = 0; i < 70; ++i) entry += static_cast<char>('a' + i % 26);
  PortRecordBytes expected{};
  // Each limit is one less than its field, which leaves room for the terminator: 63 of 64 for the
  // name, 48 of 49 for the host, 32 of 33 for the community and 15 of 16 for the IP address.
  PutAscii(expected, 0, entry.substr(0, 63));
  PutDword(expected, 128, 1);
  PutDword(expected, 132, 1);
  PutDword(expected, 136, 964);
  PutAscii(expected, 144, entry.substr(0, 48));
  PutAscii(expected, 242, std::string(32, 'c'));
  PutAscii(expected, 378, entry.substr(0, 15));
  PutDword(expected, 952, 9100);
  PutDword(expected, 956, 1);
  PutDword(expected, 960, 1);
  EXPECT_EQ(EncodePortRecord(Utf8ToUtf16(entry), std::u16string(40, u'c')), expected);
}

// ---- AddTcpIpPort ------------------------------------------------------------

DWORD AddPortFor(CPrintDriver& driver, const std::u16string& entry) {
  // PortName carries data both ways: the chosen entry goes in, and after a successful call it
  // holds the name of the port.
  CopyTerminated(std::u16string_view(entry), driver.PortName, MAX_PATH);
  return driver.AddTcpIpPort();
}

// The "domain" key receives the address from the parentheses. "myprinter.local" has none, so the
// key becomes empty although the port takes the entry itself as its name; the value of the case
// before must not remain.
TEST_F(NetPort, AnEntryBecomesAPortNamedByItsAddress) {
  struct Case {
    std::u16string entry;
    std::u16string port;
    std::u16string domain;
  };
  const Case cases[] = {
      {u"VK D4710LW(192.168.1.20)", u"192.168.1.20", u"192.168.1.20"},
      {u"10.0.0.5(10.0.0.5)", u"10.0.0.5", u"10.0.0.5"},
      {u"x(prn-1.local)", u"prn1.local", u"prn1.local"},
      {u"b (2)(10.0.0.7)", u"10.0.0.7", u"10.0.0.7"},
      {u"myprinter.local", u"myprinter.local", u""},
  };
  for (const Case& c : cases) {
    CPrintDriver driver;
    EXPECT_EQ(AddPortFor(driver, c.entry), 0u) << Utf16ToUtf8(c.entry);
    EXPECT_EQ(std::u16string(driver.PortName), c.port);
    EXPECT_EQ(ReadKey(u"D4710LW_NET", u"domain"), c.domain) << Utf16ToUtf8(c.entry);
    // Ports pile up over the cases, so the newest is the last one, and the count after the loop
    // shows that each case added exactly one.
    const SpoolerPort port = SpoolerListPorts().back();
    EXPECT_EQ(port.name, c.port);
    EXPECT_EQ(port.host, c.port);
    EXPECT_EQ(port.kind, u"TCP/IP");
  }
  EXPECT_EQ(SpoolerListPorts().size(), std::size(cases));
}

// The port already there points to a different host. The call reports success but neither adds a
// second port nor redirects the first.
TEST_F(NetPort, AnExistingPortIsSuccessAndStaysAsItWas) {
  ASSERT_TRUE(SpoolerAddPort({u"192.168.1.20", u"TCP/IP", u"printer.local"}));
  CPrintDriver driver;
  EXPECT_EQ(AddPortFor(driver, u"a(192.168.1.20)"), 0u);
  ASSERT_EQ(SpoolerListPorts().size(), 1u);
  EXPECT_EQ(SpoolerListPorts()[0].host, u"printer.local");
}

TEST_F(NetPort, ARefusedEntryReachesNeitherTheFileNorTheMonitor) {
  // A known value is stored first, so that a write by a refused entry would show.
  ASSERT_TRUE(WritePrivateProfileStringW(u"D4710LW_NET", u"domain", u"before", kParamFile));
  // The refused kinds are an empty address, an empty entry, blanks, quotes, a line break and a
  // name of 49 characters, one over the limit.
  for (const std::u16string& entry : std::vector<std::u16string>{
           u"a()", u"", u"name with blanks", u"a(10.0.0.5\" /x \"y)", u"a(10.0.0.5\r\nb)", u"p(" + std::u16string(49, u'1') + u")"}) {
    CPrintDriver driver;
    EXPECT_EQ(AddPortFor(driver, entry), static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << Utf16ToUtf8(entry);
    EXPECT_EQ(std::u16string(driver.PortName), entry) << "the entry is left as it was";
  }
  EXPECT_EQ(ReadKey(u"D4710LW_NET", u"domain"), u"before");
  EXPECT_TRUE(SpoolerListPorts().empty());
}

TEST_F(NetPort, AMonitorThatCannotBeReachedGivesItsError) {
  // A stopped spooler makes the port call fail. By then PortName and the "domain" key have already
  // been changed and they stay that way, unlike with a refused entry, which changes nothing.
  PutService({u"Spooler", u"Print Spooler", SERVICE_AUTO_START, SERVICE_STOPPED, {}, {}, 0});
  CPrintDriver driver;
  EXPECT_EQ(AddPortFor(driver, u"a(10.0.0.5)"), static_cast<DWORD>(RPC_S_SERVER_UNAVAILABLE));
  EXPECT_EQ(std::u16string(driver.PortName), u"10.0.0.5");
  EXPECT_EQ(ReadKey(u"D4710LW_NET", u"domain"), u"10.0.0.5") << "written before the monitor is asked";
}

// ---- DiscoverNetworkPrinters ------------------------------------------------

class Discovery : public DriverMachine {
 protected:
  // Lays out the package folder that discovery copies from. The text files contain their own names
  // after "package", so a test can tell a fresh copy from an older file. The shipped list names a
  // device that is not on the simulated network, which shows whether the component has replaced
  // it.
  Discovery() {
    PlaceBuiltFile("D4710LW_SNMP_STATUS.dll", Mapped(u"C:\\pkg\\print\\net"), "D4710LW_SNMP_STATUS.dll");
    for (const char* file : {"SharpPcap.DLL", "SnmpSharpNet.DLL", "D4710LW_STATUS.DLL"}) {
      WriteMachineFile(u"C:\\pkg\\print\\net\\" + Utf8ToUtf16(file), std::string("package ") + file);
    }
    WriteMachineFile(u"C:\\pkg\\print\\net\\D4710LW_NET_Param.ini", "[mdns]\r\nnet_devices=shipped(10.9.9.9)\r\n");
    fs::create_directories(root_.path() / "network");
    std::ofstream(root_.path() / "network" / "printers.txt") << "192.168.1.20 VK D4710LW\n10.0.0.6 other\n";
  }
  // Creating this folder is all the tests do to make the runtime count as installed; without it
  // the component is not run.
  static void InstallRuntime() { fs::create_directories(Mapped(u"C:\\Windows\\Microsoft.NET\\Framework\\v4.0.30319")); }
  static std::string DataFileBytes(const char* name) {
    return ReadHostFile(Mapped(u"C:\\Program Files (x86)\\VK\\D4710LW\\" + Utf8ToUtf16(name))).value_or("<none>");
  }
};

TEST_F(Discovery, TheComponentWritesTheDevicesItFindsIntoTheFreshCopy) {
  InstallRuntime();
  // The record of hosted calls is emptied so that the comparison at the end sees only this run.
  ResetHostedCallsForTesting();
  WriteMachineFile(u"C:\\Program Files (x86)\\VK\\D4710LW\\SharpPcap.DLL", "old copy");
  // The extra section is there to show that the file is replaced as a whole, not merged: its
  // "domain" key must be gone afterwards.
  WriteMachineFile(kParamFile, "[mdns]\r\nnet_devices=stale(1.1.1.1)\r\n[D4710LW_NET]\r\ndomain=old\r\n");
  CPrintDriver driver;
  driver.DiscoverNetworkPrinters();
  // Each line of the simulated network, address first, comes back as name(address), joined by ";"
  // and in the same order.
  EXPECT_EQ(ReadKey(u"mdns", u"net_devices"), u"VK D4710LW(192.168.1.20);other(10.0.0.6)");
  EXPECT_EQ(ReadKey(u"D4710LW_NET", u"domain"), u"<none>") << "the package copy replaced the old file";
  EXPECT_EQ(DataFileBytes("SharpPcap.DLL"), "package SharpPcap.DLL");
  EXPECT_EQ(DataFileBytes("SnmpSharpNet.DLL"), "package SnmpSharpNet.DLL");
  EXPECT_EQ(DataFileBytes("D4710LW_STATUS.DLL"), "package D4710LW_STATUS.DLL");
  EXPECT_NE(DataFileBytes("D4710LW_SNMP_STATUS.dll"), "<none>");
  // The component is run from the data folder's copy and told the local
  // printer's name after "1_".
  const HostedCall discovery{u"C:\\Program Files (x86)\\VK\\D4710LW\\D4710LW_SNMP_STATUS.dll",
                             u"NARV_SNMP_STATUS.SNMP_status", u"clr_narv", u"1_D4710LW"};
  // Comparing the whole list also proves that the component ran exactly once.
  EXPECT_EQ(HostedCalls(), std::vector<HostedCall>{discovery});
}

// Copying does not depend on the runtime: the package files still arrive, but the component does
// not run, so the list from the package is left unchanged.
TEST_F(Discovery, WithoutTheRuntimeTheShippedListStands) {
  CPrintDriver driver;
  driver.DiscoverNetworkPrinters();
  EXPECT_EQ(ReadKey(u"mdns", u"net_devices"), u"shipped(10.9.9.9)");
  EXPECT_EQ(DataFileBytes("D4710LW_STATUS.DLL"), "package D4710LW_STATUS.DLL");
}

TEST_F(Discovery, AMissingComponentOrPackageFileIsPassedOver) {
  InstallRuntime();
  // The runtime is present here, so the missing component alone explains why the shipped list
  // remains.
  fs::remove(Mapped(u"C:\\pkg\\print\\net\\D4710LW_SNMP_STATUS.dll"));
  fs::remove(Mapped(u"C:\\pkg\\print\\net\\SharpPcap.DLL"));
  CPrintDriver driver;
  driver.DiscoverNetworkPrinters();
  EXPECT_EQ(ReadKey(u"mdns", u"net_devices"), u"shipped(10.9.9.9)");
  EXPECT_EQ(DataFileBytes("SharpPcap.DLL"), "<none>");
  EXPECT_EQ(DataFileBytes("SnmpSharpNet.DLL"), "package SnmpSharpNet.DLL") << "the later files are still copied";
}

}  // namespace
