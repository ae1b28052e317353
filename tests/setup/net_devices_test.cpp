/*
 * Covers the way of the network device list from the parameter file to port names. ReadNetDevices
 * returns the raw value, SplitNetDevices cuts it into entries, and DeviceEntryAddress and
 * DeviceEntryPortName take an entry apart. The first two tests work on plain strings; the last one
 * uses a mapped machine root and chains reading and splitting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win/profile.h"
#include "platform/win/sim/testing.h"
#include "platform/win/strings.h"
#include "setup/net_devices.h"
#include "tests/platform/devices/support/driver_package.h"

namespace {

using Entries = std::vector<std::u16string>;

TEST(NetDevices, TheValueIsSplitAtSeparatorsAfterTheFirstCharacter) {
  const std::u16string longest = u"p(" + std::u16string(256, u'1') + u")";  // 259 characters
  struct Case {
    std::u16string value;
    Entries entries;
  };
  // Splitting stops once the rest begins with ";": that rest is kept whole, even if more
  // separators follow. A single separator at the end adds no empty entry. With one more character
  // the longest entry reaches 260 and is dropped.
  const Case cases[] = {
      {u"", {}},
      {u"a(10.0.0.5)", {u"a(10.0.0.5)"}},
      {u"a(10.0.0.5);b(10.0.0.6)", {u"a(10.0.0.5)", u"b(10.0.0.6)"}},
      {u"a(10.0.0.5);", {u"a(10.0.0.5)"}},
      {u"a(10.0.0.5);;b(10.0.0.6)", {u"a(10.0.0.5)", u";b(10.0.0.6)"}},
      {u";a(10.0.0.5);b(10.0.0.6)", {u";a(10.0.0.5);b(10.0.0.6)"}},
      {u";", {u";"}},
      {u"a;b;c", {u"a", u"b", u"c"}},
      {u"VK D4710LW (2)(10.0.0.5);\"q\" p(10.0.0.6)", {u"VK D4710LW (2)(10.0.0.5)", u"\"q\" p(10.0.0.6)"}},
      // An entry over 259 characters is left out; its neighbours stay.
      {u"x(1.1.1.1);" + longest + u"2;y(2.2.2.2)", {u"x(1.1.1.1)", u"y(2.2.2.2)"}},
      {longest, {longest}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitNetDevices(c.value), c.entries) << Utf16ToUtf8(c.value);
}

// The address runs from the last "(" to the next ")" or to the end, with hyphens removed, so
// "prn-1.local" becomes "prn1.local". An entry without parentheses has an empty address but can
// serve as the port name itself. The address is returned even where the port is refused, for
// instance at 49 characters, one over the limit.
TEST(NetDevices, AnEntrysPortIsItsLastParenthesesOrTheEntryItself) {
  struct Case {
    std::u16string entry;
    std::u16string address;
    std::optional<std::u16string> port;
  };
  const std::u16string host48(48, u'h');
  const Case cases[] = {
      {u"a(10.0.0.5)", u"10.0.0.5", u"10.0.0.5"},
      {u"192.168.1.20(192.168.1.20)", u"192.168.1.20", u"192.168.1.20"},
      {u"x(prn-1.local)", u"prn1.local", u"prn1.local"},
      {u"a(10.0.0.5", u"10.0.0.5", u"10.0.0.5"},
      {u"a(10.0.0.5)tail", u"10.0.0.5", u"10.0.0.5"},
      {u"VK D4710LW (2)(10.0.0.7)", u"10.0.0.7", u"10.0.0.7"},
      {u"myhost.local", u"", u"myhost.local"},
      {u"fe80::1_x", u"", u"fe80::1_x"},
      {u"p(" + host48 + u")", host48, host48},
      // Refused: nothing of it may reach a file, the monitor or a command line.
      {u"p(" + host48 + u"h)", std::u16string(49, u'h'), std::nullopt},
      {u"", u"", std::nullopt},
      {u"a()", u"", std::nullopt},
      {u"()", u"", std::nullopt},
      {u"a(---)", u"", std::nullopt},
      {u"name with blanks", u"", std::nullopt},
      {u"a(10.0.0.5\" /x \"y)", u"10.0.0.5\" /x \"y", std::nullopt},
      {u"a(10.0.0.5\tb)", u"10.0.0.5\tb", std::nullopt},
      {u"a(10.0.0.5\nb)", u"10.0.0.5\nb", std::nullopt},
      {u"a(x;y)", u"x;y", std::nullopt},
      {u"a(10.0.0.5\\..\\x)", u"10.0.0.5\\..\\x", std::nullopt},
      {u"a(10.0.0.\u00E9)", u"10.0.0.\u00E9", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DeviceEntryAddress(c.entry), c.address) << Utf16ToUtf8(c.entry);
    EXPECT_EQ(DeviceEntryPortName(c.entry), c.port) << Utf16ToUtf8(c.entry);
  }
}

TEST(NetDevices, TheListIsReadWholeFromTheParameterFile) {
  ScopedMachineRoot root;
  const std::u16string file = u"C:\\net\\D4710LW_NET_Param.ini";
  EXPECT_EQ(ReadNetDevices(file), u"") << "no file";
  std::u16string value;
  for (int i = 0; i < 40; ++i) value += u"printer " + Utf8ToUtf16(std::to_string(i)) + u"(10.0.0." + Utf8ToUtf16(std::to_string(i)) + u");";
  // Ten entries of 20 characters and thirty of 22 make 860, while two MAX_PATH buffers hold 520,
  // so a reader that enlarged its buffer just once by doubling would still cut the value.
  ASSERT_GT(value.size(), 2u * MAX_PATH);
  WriteMachineFile(file, "[mdns]\r\nnet_devices=" + Utf16ToUtf8(value) + "\r\nnetdomain=local\r\n");
  EXPECT_EQ(ReadNetDevices(file), value);
  EXPECT_EQ(SplitNetDevices(ReadNetDevices(file)).size(), 40u);
  // 259 characters exactly fill a MAX_PATH buffer with its terminator. GetPrivateProfileStringW
  // returns the same length for a value it had to cut, so the reader must not mistake one for the
  // other.
  const std::u16string exact(MAX_PATH - 1, u'e');
  ASSERT_TRUE(WritePrivateProfileStringW(u"mdns", u"net_devices", exact.c_str(), file.c_str()));
  EXPECT_EQ(ReadNetDevices(file), exact) << "a value that fills the first buffer";
}

}  // namespace
