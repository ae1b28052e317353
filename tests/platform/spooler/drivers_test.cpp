/*
 * Checks the simulated spooler's drivers, environments and ports, and that its driver records are
 * also registry keys. The fixture installs one x64 driver in a fresh machine; the tests then
 * delete it through the spooler or through the registry and look for the effect on the other side.
 * Deletion through the spooler depends on printers that use the driver, on the environment named
 * and on the Spooler service running, while deletion through the registry depends on the key's
 * access list.
 */
#include <gtest/gtest.h>

#include "platform/spooler/sim/spooler_admin.h"
#include "platform/spooler/winspool.h"
#include "platform/win/errors.h"
#include "platform/win/native_system_info.h"
#include "platform/win/sim/system_settings.h"
#include "platform/win/registry/registry.h"
#include "platform/win/registry/sim/registry_sim.h"
#include "platform/win/services/sim/services_sim.h"
#include "platform/win/strings.h"
#include "platform/win/sim/testing.h"

namespace {

// Relative to HKEY_LOCAL_MACHINE, as the registry calls want it; the root's name is put in front
// where a full path is needed.
constexpr char16_t kKey[] = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\Windows x64\\Drivers\\Version-3\\D4710LW";

class SpoolerDrivers : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SpoolerInstallDriver({u"D4710LW", u"Windows x64", u"UNIDRV.DLL", u"UNIDRVUI.DLL", u"D4710LW.GPD", u"",
                                      {u"D4710LW_DRV.DLL"}}));
  }
  // The call takes writable strings, so the names are copied first. A null environment is passed
  // on as null, which stands for the machine's own.
  static BOOL Delete(const char16_t* name, const char16_t* environment = nullptr) {
    std::u16string n(name), e(environment ? environment : u"");
    return DeletePrinterDriverW(nullptr, environment ? e.data() : nullptr, n.data());
  }
  ScopedMachineRoot root_;
};

TEST_F(SpoolerDrivers, TheSpoolerAndTheRegistryActOnOneRecord) {
  EXPECT_EQ(SpoolerDriverKeyPath(u"Windows x64", u"D4710LW"), u"HKEY_LOCAL_MACHINE\\" + std::u16string(kKey));
  ASSERT_TRUE(SpoolerAddPrinter({u"P", u"D4710LW", u"USB001", 0, {}}));
  // Printer P uses the driver, and the name matches in spite of its case, so the answer is "in
  // use" and not "unknown".
  EXPECT_FALSE(Delete(u"d4710lw"));
  EXPECT_EQ(GetLastError(), ERROR_PRINTER_DRIVER_IN_USE);

  // The key lets the Administrators group read it and open its security only.
  EXPECT_EQ(SHDeleteKeyW(HKEY_LOCAL_MACHINE, kKey), ERROR_ACCESS_DENIED);
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ | WRITE_DAC, &key), ERROR_SUCCESS);
  RegCloseKey(key);
  // With full access granted the key can be deleted, and the driver leaves the spooler's list.
  // Printer P still uses it: the in-use check belongs to the spooler's call, not to the
  // registry's.
  ASSERT_TRUE(SetRegistryKeyDacl(u"HKEY_LOCAL_MACHINE\\" + std::u16string(kKey), {{kAdministratorsSid, KEY_ALL_ACCESS}}));
  EXPECT_EQ(SHDeleteKeyW(HKEY_LOCAL_MACHINE, kKey), ERROR_SUCCESS);
  EXPECT_TRUE(SpoolerListDrivers(u"Windows x64").empty());
}

TEST_F(SpoolerDrivers, DeletionOnceUnusedAndRefusals) {
  // The x86 environment is known but holds no such driver, whereas "Windows 95" is no environment
  // at all, so the errors differ.
  EXPECT_FALSE(Delete(u"D4710LW", u"Windows NT x86"));
  EXPECT_EQ(GetLastError(), ERROR_UNKNOWN_PRINTER_DRIVER);
  EXPECT_FALSE(Delete(u"D4710LW", u"Windows 95"));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_ENVIRONMENT);

  PutService({u"Spooler", u"Print Spooler", SERVICE_AUTO_START, SERVICE_STOPPED, {}, {}, 0});
  EXPECT_FALSE(Delete(u"D4710LW"));
  EXPECT_EQ(GetLastError(), RPC_S_SERVER_UNAVAILABLE);
  PutService({u"Spooler", u"Print Spooler", SERVICE_AUTO_START, SERVICE_RUNNING, {}, {}, 0});

  EXPECT_TRUE(Delete(u"D4710LW", u"Windows x64"));
  // Leaving out the environment means x64 here, where the line above has just removed the driver.
  EXPECT_FALSE(Delete(u"D4710LW"));
  EXPECT_EQ(GetLastError(), ERROR_UNKNOWN_PRINTER_DRIVER);
  // The driver's name is one part of its registry path, where a backslash would begin another key.
  EXPECT_FALSE(SpoolerInstallDriver({u"A\\B", u"Windows x64", u"", u"", u"", u"", {}}));
}

TEST(SpoolerEnvironment, FollowsTheMachinesProcessor) {
  ScopedMachineRoot root;
  struct Case {
    WORD architecture;
    const char16_t* environment;
    const char16_t* directory;
  } cases[] = {
      {PROCESSOR_ARCHITECTURE_AMD64, u"Windows x64", u"C:\\Windows\\System32\\spool\\drivers\\x64"},
      {PROCESSOR_ARCHITECTURE_INTEL, u"Windows NT x86", u"C:\\Windows\\System32\\spool\\drivers\\W32X86"},
      {PROCESSOR_ARCHITECTURE_IA64, u"Windows IA64", u"C:\\Windows\\System32\\spool\\drivers\\IA64"},
  };
  for (const Case& c : cases) {
    SetSimulatedProcessorArchitecture(c.architecture);
    EXPECT_EQ(SpoolerEnvironment(), c.environment);
    std::u16string environment(c.environment);
    WCHAR directory[MAX_PATH];
    DWORD needed = 0;
    ASSERT_TRUE(GetPrinterDriverDirectoryW(nullptr, environment.data(), 1, reinterpret_cast<LPBYTE>(directory),
                                           sizeof directory, &needed));
    EXPECT_EQ(WideView(directory), c.directory);
  }
  // The fixture's tests expect an x64 machine, so the setting goes back to it.
  SetSimulatedProcessorArchitecture(PROCESSOR_ARCHITECTURE_AMD64);
}

TEST(SpoolerPorts, EachNameOnce) {
  ScopedMachineRoot root;
  ASSERT_TRUE(SpoolerAddPort({u"USB001", u"USB", u""}));
  // Adding the same name in another case succeeds but makes no second port, so two are listed
  // below and the network port is at index 1.
  ASSERT_TRUE(SpoolerAddPort({u"usb001", u"USB", u""}));
  ASSERT_TRUE(SpoolerAddPort({u"192.168.1.20", u"TCP/IP", u"192.168.1.20"}));
  EXPECT_FALSE(SpoolerAddPort({u"", u"USB", u""}));
  EXPECT_FALSE(SpoolerAddPort({u"A\nB", u"USB", u""}));
  const auto ports = SpoolerListPorts();
  ASSERT_EQ(ports.size(), 2u);
  EXPECT_EQ(ports[1].host, u"192.168.1.20");
}

}  // namespace
