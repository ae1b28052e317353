// A removal's result tells what it did: a printer that stays fails it and
// keeps the drivers; failed deletions of files and packages are passed
// over once the removal took something away, but a removal that took
// nothing away and had to leave something failed.
#include <gtest/gtest.h>

#include "platform/holders/holder.h"
#include "platform/win/errors.h"
#include "platform/win/files.h"
#include "tests/setup/support/driver_machine.h"

namespace {

using RemovalOutcome = DriverMachine;

constexpr char16_t kNetPlugin[] = u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\D4710LWN_DRV.DLL";

// The file held open without delete sharing, as a program that uses it does.
HANDLE HoldOpen(const char16_t* path) {
  return CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
}

TEST_F(RemovalOutcome, AFileThatStaysFailsOnlyARemovalThatTookNothingAway) {
  // No network driver: the plug-in left in the driver folder is all there
  // is to remove, and it is in use.
  WriteMachineFile(kNetPlugin, "left in use");
  {
    HandleHolder held(HoldOpen(kNetPlugin));
    ASSERT_TRUE(held.Valid());
    CPrintDriver removal;
    EXPECT_EQ(removal.UninstallPrintDriver(kNetworkBuild), ERROR_SHARING_VIOLATION);
  }

  // The driver goes; its plug-in, in use, stays and is passed over.
  CPrintDriver install;
  ASSERT_EQ(InstallNetPrinter(install, u"192.168.1.20"), 0u);
  ASSERT_TRUE(SpoolerDeletePrinter(u"D4710LW_NET"));
  HandleHolder held(HoldOpen(kNetPlugin));
  ASSERT_TRUE(held.Valid());
  CPrintDriver removal;
  EXPECT_EQ(removal.UninstallPrintDriver(kNetworkBuild), 0u);
  EXPECT_TRUE(SpoolerListDrivers(u"Windows x64").empty());
  EXPECT_NE(GetFileAttributesW(kNetPlugin), INVALID_FILE_ATTRIBUTES);
}

// The local removal deletes the printers of both builds; one that stays
// stops it there, although the local driver is no longer used.
TEST_F(RemovalOutcome, APrinterOfEitherBuildThatStaysStopsTheLocalRemoval) {
  Plug();
  CPrintDriver local;
  ASSERT_EQ(local.InstallPrintDriver(kLocalBuild), 0u);
  CPrintDriver network;
  ASSERT_EQ(InstallNetPrinter(network, u"192.168.1.20"), 0u);
  // printui deletes every printer but the network one.
  SetProgramModel(u"rundll32", {[](const StartedProcess& start) -> DWORD {
                    const std::u16string name = SplitParameters(start.parameters).back();
                    return name != u"D4710LW_NET" && SpoolerDeletePrinter(name) ? 0 : ERROR_ACCESS_DENIED;
                  }});
  CPrintDriver removal;
  EXPECT_EQ(removal.UninstallPrintDriver(kLocalBuild), ERROR_PRINTER_DRIVER_IN_USE);
  EXPECT_EQ(PrinterNames(), std::vector<std::u16string>{u"D4710LW_NET@192.168.1.20"});
  EXPECT_EQ(SpoolerListDrivers(u"Windows x64"), (std::vector<std::u16string>{u"D4710LW", u"D4710LW_NET"}));
}

}  // namespace
