#include "platform/win/memory.h"
#include "platform/win/errors.h"
#include "tests/status/support/bridge_folder.h"
#include "tests/status/support/built_files.h"
#include "tests/status/support/component_script.h"

#include <dlfcn.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

using clr::Binding;

namespace {

constexpr char kScriptedComponent[] = "status_scripted_component.dll";
// The same component, built as another version of the assembly.
constexpr char kScriptedComponentV2[] = "status_scripted_component_v2.dll";

// In nm's posix format the symbol name comes first on the line, so the first field is enough. If
// the pipe cannot be opened the set stays empty, which the comparison with a list of names then
// reports.
std::set<std::string> DefinedDynamicSymbols(const std::filesystem::path& library) {
  const std::string command = "nm -D --defined-only --format=posix '" + library.string() + "'";
  FILE* pipe = popen(command.c_str(), "r");
  std::set<std::string> names;
  if (pipe == nullptr) return names;
  char line[512];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    std::istringstream fields(line);
    std::string name;
    fields >> name;
    names.insert(name);
  }
  // pclose gives the command's exit status, so a missing file or a missing nm fails here with the
  // command shown.
  EXPECT_EQ(pclose(pipe), 0) << command;
  return names;
}

}  // namespace

// Comparing whole sets makes an extra export fail the test just as a missing one does.
TEST(BridgeLibrary, ExportsExactlyItsElevenFunctions) {
  const std::set<std::string> expected = {
      "MFCCreateTCPIPPort",  "change_device_ip",    "check8260online", "check_online_device",
      "getUSBPortStr",       "get_net_printer_ips", "get_online_device", "get_snmp_status",
      "mdns_narv",           "registerPCto8260",    "registerPCtoMFP",
  };
  EXPECT_EQ(DefinedDynamicSymbols(BinDir() / "D4710LW_STATUS.dll"), expected);
}

class Bridge : public BridgeFolder {
 protected:
  // Assigns through the reference, so the shared script itself is reset and no calls or answers
  // carry over from an earlier test. Opening is left to the tests, as each chooses its own
  // component.
  void SetUp() override { script = ComponentScript{}; }
  ComponentScript& script = TheComponentScript();
};

// Pairs each export with the one component call it should cause. The arguments show the
// conversions: bytes 0x04 and 0xF9 arrive as 4 and 249, and a null char* arrives as an empty
// string, recorded as two quotes and not as null.
TEST_F(Bridge, ForwardsEachCallToOneMethodOfANewComponentObject) {
  Open(kScriptedComponent);
  // The accented text is UTF-8 here, two bytes for the ü. The component sees one UTF-16 unit,
  // 0x00FC, which its recorder narrows to the single byte \xFC expected below.
  std::string address = "10.0.0.5", other = "10.0.0.6", accented = "Büro";
  const BridgeExports& b = bridge;
  struct Case {
    std::function<void()> call;
    ComponentCall expected;
  };
  const Case cases[] = {
      {[&] { b.MFCCreateTCPIPPort(Arg(address)); }, {"MFCPrinterPort", Binding::Static, {"\"10.0.0.5\""}}},
      {[&] { b.change_device_ip(Arg(address), Arg(other)); },
       {"changeIPofPrinter", Binding::Instance, {"\"10.0.0.5\"", "\"10.0.0.6\""}}},
      {[&] { b.check8260online(Arg(address), -7); },
       {"check8260online", Binding::Instance, {"\"10.0.0.5\"", "-7"}}},
      {[&] { b.check_online_device(); }, {"check_online_device", Binding::Instance, {}}},
      {[&] { b.getUSBPortStr(0x04, 0xF9); }, {"getUSBSerialStr", Binding::Static, {"4", "249"}}},
      {[&] { LocalFree(b.get_net_printer_ips()); }, {"get_net_printer_ips", Binding::Instance, {}}},
      {[&] { b.get_online_device(); }, {"get_online_device", Binding::Static, {}}},
      {[&] { LocalFree(b.get_snmp_status(nullptr, Arg(other))); },
       {"get_snmp_status", Binding::Instance, {"\"\"", "\"10.0.0.6\""}}},
      {[&] { b.mdns_narv(); }, {"mDNS_narv", Binding::Static, {}}},
      {[&] { b.registerPCto8260(Arg(accented)); }, {"registerPCto8260", Binding::Instance, {"\"B\xFCro\""}}},
      {[&] { b.registerPCtoMFP(nullptr); }, {"registerPCtoMFP", Binding::Instance, {"\"\""}}},
  };
  for (const Case& c : cases) {
    // Starting each case from an empty script lets the checks below demand exactly one call and
    // one object.
    script = ComponentScript{};
    c.call();
    EXPECT_EQ(script.calls, std::vector<ComponentCall>{c.expected}) << c.expected.method;
    // Holds for the static methods too: the bridge makes an object even where the method needs
    // none.
    EXPECT_EQ(script.objectsMade, 1) << c.expected.method;
  }
}

TEST_F(Bridge, PassesBoolAndIntResultsUnchanged) {
  Open(kScriptedComponent);
  std::string address = "10.0.0.5";
  for (bool answer : {true, false}) {
    script.boolResult = answer;
    EXPECT_EQ(bridge.MFCCreateTCPIPPort(Arg(address)), answer);
    EXPECT_EQ(bridge.change_device_ip(Arg(address), Arg(address)), answer);
    EXPECT_EQ(bridge.check8260online(Arg(address), 1), answer);
  }
  // Leaves out -1, which is also what the bridge gives on failure; -2 shows that a negative answer
  // passes through as it is.
  for (int answer : {0, 3, -2}) {
    script.intResult = answer;
    EXPECT_EQ(bridge.get_online_device(), answer);
    EXPECT_EQ(bridge.mdns_narv(), answer);
  }
}

TEST_F(Bridge, CopiesEachStringResultIntoANewBufferForTheCaller) {
  Open(kScriptedComponent);
  std::string address = "10.0.0.5";
  // UTF-16 from the component must come out as UTF-8: the unit 0x00FC becomes the bytes C3 BC.
  script.stringResult = u"10.0.0.5;B\u00FCro";
  const std::function<char*()> calls[] = {[&] { return bridge.get_net_printer_ips(); },
                                          [&] { return bridge.get_snmp_status(Arg(address), nullptr); }};
  for (const auto& call : calls) {
    char* first = call();
    char* second = call();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Both results are still held at this point, so equal pointers would mean a shared buffer and
    // not one for each call.
    EXPECT_NE(first, second);
    EXPECT_STREQ(first, "10.0.0.5;B\xC3\xBCro");
    EXPECT_STREQ(second, "10.0.0.5;B\xC3\xBCro");
    // LocalFree returns null on success, so this also checks that the buffer came from the
    // matching allocator and belongs to the caller.
    EXPECT_EQ(LocalFree(first), nullptr);
    EXPECT_EQ(LocalFree(second), nullptr);
  }
}

TEST_F(Bridge, GivesANullStringForANullResult) {
  Open(kScriptedComponent);
  script.stringResult = std::nullopt;
  EXPECT_EQ(bridge.get_net_printer_ips(), nullptr);
  EXPECT_EQ(bridge.get_snmp_status(nullptr, nullptr), nullptr);
}

TEST_F(Bridge, DropsTheUsbSerialString) {
  Open(kScriptedComponent);
  // Under the leak checker a copy made and never handed out would show.
  script.stringResult = u"serial-0042";
  bridge.getUSBPortStr(1, 2);
  // Shows that the call reached the component, so there was a string result to drop.
  EXPECT_EQ(script.calls.size(), 1u);
}

// Whatever goes wrong in the component, no exception leaves the bridge: the
// caller gets false, -1 or a null string, and the last error says whether
// the component could not be loaded or failed.
TEST_F(Bridge, AnyFailureInTheComponentGivesFalseMinusOneOrNull) {
  // One way to fail and the last error it should leave; an empty component name means that none is
  // placed beside the bridge.
  struct Setup {
    const char* what;
    std::string component;
    bool raises;
    DWORD error;
  };
  const Setup setups[] = {
      {"component raises", kScriptedComponent, true, ERROR_UNHANDLED_EXCEPTION},
      {"no component", "", false, ERROR_MOD_NOT_FOUND},
      {"other version", kScriptedComponentV2, false, ERROR_MOD_NOT_FOUND},
  };
  std::string address = "10.0.0.5";
  for (const Setup& setup : setups) {
    // Open overwrites the handle, so the previous round's library is closed first; TearDown closes
    // the last one.
    if (library != nullptr) dlclose(library);
    // A folder of its own: a component once loaded stays loaded.
    folder = root.path() / "C" / setup.what;
    script = ComponentScript{};
    // These answers differ from false, -1 and null, so a failure value below cannot be a scripted
    // answer passed through.
    script.boolResult = true;
    script.intResult = 5;
    script.stringResult = u"x";
    script.raises = setup.raises;
    Open(setup.component);
    const BridgeExports& b = bridge;
    EXPECT_FALSE(b.MFCCreateTCPIPPort(Arg(address))) << setup.what;
    EXPECT_FALSE(b.change_device_ip(Arg(address), Arg(address))) << setup.what;
    EXPECT_FALSE(b.check8260online(Arg(address), 1)) << setup.what;
    EXPECT_EQ(b.get_net_printer_ips(), nullptr) << setup.what;
    // Cleared first, so that the code read afterwards was set by this call and not by an earlier
    // one.
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(b.get_online_device(), -1) << setup.what;
    EXPECT_EQ(GetLastError(), setup.error) << setup.what;
    EXPECT_EQ(b.get_snmp_status(Arg(address), Arg(address)), nullptr) << setup.what;
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(b.mdns_narv(), -1) << setup.what;
    EXPECT_EQ(GetLastError(), setup.error) << setup.what;
    b.check_online_device();
    b.getUSBPortStr(1, 2);
    b.registerPCto8260(Arg(address));
    b.registerPCtoMFP(Arg(address));
    // The scripted methods record a call before raising, so the eleven exports called above leave
    // eleven entries. In the other rounds no method is reached and the list stays empty.
    EXPECT_EQ(script.calls.size(), setup.raises ? 11u : 0u) << setup.what;
  }
}

TEST_F(Bridge, TakesTheComponentOnlyFromItsOwnFolder) {
  // The build folder holds the real component, which would find this printer;
  // the bridge must not go looking for it there.
  std::filesystem::create_directories(root.path() / "network");
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // bridge is called.
  std::ofstream(root.path() / "network" / "printers.txt") << "10.0.0.5 VK D4710LW\n";
  // Without the real component in the build folder, the failures expected below would prove
  // nothing.
  ASSERT_TRUE(std::filesystem::exists(BinDir() / "D4710LW_SNMP_STATUS.dll"));
  Open("");
  EXPECT_EQ(bridge.mdns_narv(), -1);
  EXPECT_EQ(bridge.get_net_printer_ips(), nullptr);
}
