// Page 4's job through the driver objects and the modelled programs: what
// it installs or removes, how failures are rolled back, and the verdict
// lines it leaves.
#include <gtest/gtest.h>

#include "platform/devices/sim/driver_store.h"
#include "platform/ui/sim/input.h"
#include "platform/win/folders.h"
#include "platform/win/sim/system_settings.h"
#include "setup/install_paths.h"
#include "setup/ip_address_dlg.h"
#include "setup/net_devices.h"
#include "tests/setup/support/wizard_machine.h"

namespace {

// What the page shows when the job has ended.
struct Lines {
  std::u16string top, status, detail1, detail2;
  bool operator==(const Lines&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Lines& l) {
  return out << '[' << Utf16ToUtf8(l.top) << "|" << Utf16ToUtf8(l.status) << "|" << Utf16ToUtf8(l.detail1) << "|"
             << Utf16ToUtf8(l.detail2) << ']';
}

// A clock that notes page 4's status line whenever the job pauses: the
// steps a person watching the page reads, in order.
class StatusWatch : public VirtualClock {
 public:
  explicit StatusWatch(const CInstallSheet& sheet) : sheet_(sheet) {}
  bool WaitUntil(std::condition_variable& condition, std::unique_lock<std::mutex>& lock, DWORD timeout,
                 const std::function<bool()>& ready) override {
    const std::u16string line = sheet_.Page4.GetDlgItemTextW(IDC_STATUS_LINE);
    if (!line.empty() && (seen.empty() || seen.back() != line)) seen.push_back(line);
    return VirtualClock::WaitUntil(condition, lock, timeout, ready);
  }
  std::vector<std::u16string> seen;

 private:
  const CInstallSheet& sheet_;
};

class InstallJob : public WizardMachine {
 protected:
  // Runs page 4 with the choices of the earlier pages; the address dialog
  // checks every row it offers and takes OK.
  Lines RunJob(int mode, bool local, bool network) {
    CInstallSheet& sheet = Sheet(3);
    sheet.Mode = mode;
    sheet.Page3.InstallLocal = local ? 1 : 0;
    sheet.Page3.InstallNetwork = network ? 1 : 0;
    Lines lines;
    Run(
        [&](CDialog&) {
          EXPECT_EQ(Buttons(), "--");
          EXPECT_FALSE(Enabled(IDCANCEL));
          LetTheJobRun();
          lines = {Text(IDC_TOP_LINE), Text(IDC_STATUS_LINE), Text(IDC_DETAIL_LINE1), Text(IDC_DETAIL_LINE2)};
          EXPECT_EQ(Buttons(), "-N");
          EXPECT_FALSE(Enabled(IDCANCEL));
          auto* bar = dynamic_cast<CProgressCtrl*>(sheet.Page4.GetDlgItem(IDC_PROGRESS));
          EXPECT_FALSE(bar->IsWindowVisible());
          EXPECT_EQ(bar->GetPos(), 0);
        },
        [&](CDialog& address) {
          offered_ = 0;
          while (SetItemChecked(address, IDC_DEVICE_LIST, offered_, true) == InputResult::Done) ++offered_;
          if (offered_ > 0) ClickControl(address, IDOK);
        });
    return lines;
  }
  // The devices discovery leaves for the address dialog.
  static void Discovered(const std::string& devices) {
    WriteMachineFile(NetParamFile(), "[mdns]\r\nnet_devices=" + devices + "\r\n");
  }
  static bool Exists(const std::u16string& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }
  static std::u16string MonitorStartupLink() {
    return KnownFolder(CSIDL_COMMON_STARTUP) + u"\\D4710LW Printer Status Monitor.lnk";
  }
  // The scan driver bound to the scanner interface, or "gone" when the
  // interface is not in the device tree.
  static std::u16string ScannerDriver() {
    const std::vector<DeviceNode> tree = LoadDeviceTree();
    const DeviceNode* scanner = FindNode(tree, u"USB\\VID_D471&PID_004D&MI_01\\7&0001&0&0001");
    return scanner == nullptr ? u"gone" : scanner->driverDescription;
  }

  int offered_ = 0;
};

TEST_F(InstallJob, LocalInstallationAndItsVerdicts) {
  struct Case {
    const char* name;
    std::function<void()> prepare;
    Lines lines;
    std::vector<std::u16string> printers;
    // The scanner interface's driver afterwards: the clean-up takes the
    // interface away with the scan driver bound to it.
    std::u16string scanner;
  } cases[] = {
      {"installed", [] {}, {u"", u"localpsus", u"", u""}, {u"Net@192.168.1.30", u"D4710LW@USB001"},
       u"HQ HQ-5160dn SCAN"},
      // The printer tool adds nothing: 0xFF, and only what this run added
      // goes again; the user's network printer stays.
      {"printer still missing",
       [] {
         SetProgramOutcome(u"pnputil_x64", ModelOutcome::Fail);
         SetProgramOutcome(u"rundll32", ModelOutcome::DoNothing);
       },
       {u"", u"localpfail", u"errcode", u"255"},
       {u"Net@192.168.1.30"},
       u"gone"},
      // Unsupported Windows: no verdict of its own; the clean-up's line
      // stays.
      {"unsupported version", [] { SetSimulatedVersion(4, 0, 1381); }, {u"", u"localpfail", u"", u""},
       {u"Net@192.168.1.30"}, u"gone"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedMachineRoot root;
    WriteDriverPackage();
    for (const char16_t* tool : {u"pnputil_x64.exe", u"devcon.exe"}) {
      WriteMachineFile(u"C:\\pkg\\print\\file\\" + std::u16string(tool), "tool");
    }
    SetCurrentDirectoryW(u"C:\\pkg");
    ResetStartedProcessesForTesting();
    RegisterOutsidePrograms();
    Plug();
    ASSERT_TRUE(SpoolerAddPrinter({u"Net", u"D4710LW_NET", u"192.168.1.30", 0, {}}));
    c.prepare();
    EXPECT_EQ(RunJob(1, true, false), c.lines);
    EXPECT_EQ(PrinterNames(), c.printers);
    const std::vector<std::u16string> drivers = SpoolerListDrivers(u"Windows x64");
    EXPECT_EQ(std::count(drivers.begin(), drivers.end(), u"D4710LW"), c.lines.status == u"localpsus" ? 1 : 0);
    EXPECT_EQ(ScannerDriver(), c.scanner);
  }
}

// The scan software is installed only when the scanner interface is there:
// a printer without one shows no scanner step.
TEST_F(InstallJob, TheScannerStepRunsOnlyWithAScanner) {
  for (const bool scanner : {true, false}) {
    SCOPED_TRACE(scanner ? "with the scanner" : "printer alone");
    ScopedMachineRoot root;
    WritePackageWithTools();
    std::vector<DeviceNode> device = MakeCompositePrinter(u"D471", u"004D", u"0001", u"P1", u"D4710LW", u"3E7D", 1);
    if (!scanner) std::erase_if(device, [](const DeviceNode& n) { return n.instanceId.find(u"&MI_01") != std::u16string::npos; });
    ASSERT_TRUE(PlugInDevice(device));
    CInstallSheet& sheet = Sheet(3);
    sheet.Mode = 1;
    sheet.Page3.InstallLocal = 1;
    StatusWatch watch(sheet);
    Run([&](CDialog&) {
      watch.Advance(kJobDelayMs);
      DispatchQueuedMessages();
      EXPECT_EQ(Text(IDC_STATUS_LINE), u"localpsus");
    });
    EXPECT_EQ(std::count(watch.seen.begin(), watch.seen.end(), u"inssoft"), scanner ? 1 : 0);
    EXPECT_EQ(ScannerDriver(), scanner ? u"HQ HQ-5160dn SCAN" : u"gone");
  }
}

TEST_F(InstallJob, ThreeDevicesTheSecondFailing) {
  Discovered("A(192.168.1.20);B(bad host);C(192.168.1.22)");
  EXPECT_EQ(RunJob(1, false, true), (Lines{u"", u"", u"netpsus", u""}));
  EXPECT_EQ(offered_, 3);
  EXPECT_EQ(sheet_->Page4.ChosenDevices,
            (std::vector<std::u16string>{u"A(192.168.1.20)", u"B(bad host)", u"C(192.168.1.22)"}));
  // The failure after the first took the driver nowhere: the first
  // printer uses it.
  EXPECT_EQ(PrinterNames(),
            (std::vector<std::u16string>{u"D4710LW_NET@192.168.1.20", u"D4710LW_NET (Copy 1)@192.168.1.22"}));
  EXPECT_EQ(SpoolerListDrivers(u"Windows x64"), std::vector<std::u16string>{u"D4710LW_NET"});
}

TEST_F(InstallJob, ALastFailingDeviceShowsItsNumber) {
  Discovered("A(192.168.1.20);B(bad host)");
  EXPECT_EQ(RunJob(1, false, true), (Lines{u"", u"netpfail", u"netpfail", u"87"}));
  EXPECT_EQ(PrinterNames(), std::vector<std::u16string>{u"D4710LW_NET@192.168.1.20"});
  // The first printer still uses the network driver.
  EXPECT_EQ(SpoolerListDrivers(u"Windows x64"), std::vector<std::u16string>{u"D4710LW_NET"});
}

TEST_F(InstallJob, NothingChosenShowsNoNetworkVerdict) {
  EXPECT_EQ(RunJob(1, false, true), (Lines{u"", u" ", u"", u""}));
  EXPECT_EQ(offered_, 0);
  EXPECT_TRUE(SpoolerListPrinters().empty());
}

TEST_F(InstallJob, LocalThenNetworkTheNetworkVerdictTakesTheFirstDetail) {
  Plug();
  Discovered("A(192.168.1.20)");
  EXPECT_EQ(RunJob(1, true, true), (Lines{u"", u"localpsus", u"netpsus", u""}));
  EXPECT_EQ(PrinterNames(), (std::vector<std::u16string>{u"D4710LW@USB001", u"D4710LW_NET@192.168.1.20"}));
}

TEST_F(InstallJob, RemovalTakesTheMonitorAwayOnlyWhenTheNetworkRemovalSucceeds) {
  struct Case {
    const char* name;
    bool spoolerHangs;
    Lines lines;
    bool monitorStays;
  } cases[] = {
      {"both removed", false, {u"", u"", u"netuninssus", u""}, false},
      // The spooler does not come back: both removals fail, the network
      // verdict overwrites the local one's first detail.
      {"spooler gone", true, {u"", u"localuninsfail", u"netuninsfail", u"1722"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedMachineRoot root;
    WriteDriverPackage();
    SetCurrentDirectoryW(u"C:\\pkg");
    Plug();
    ASSERT_EQ(RunJob(1, true, false).status, u"localpsus");
    // What the monitor's and the WLAN tool's deployment leave: the links,
    // and the network monitor's program in the data folder.
    const std::u16string group = KnownFolder(CSIDL_COMMON_PROGRAMS) + u"\\D4710LW\\";
    const std::u16string left[] = {MonitorStartupLink(), group + u"D4710LW Printer Status Monitor.lnk",
                                   group + u"D4710LW WifiPrep.lnk",
                                   u"C:\\Program Files (x86)\\VK\\D4710LW\\D4710LW_monitor.EXE"};
    for (const std::u16string& file : left) WriteMachineFile(file, "deployed");
    if (c.spoolerHangs) HangSpooler();
    EXPECT_EQ(RunJob(2, false, false), c.lines);
    for (const std::u16string& file : left) EXPECT_EQ(Exists(file), c.monitorStays) << Utf16ToUtf8(file);
  }
}

TEST_F(InstallJob, OnlyTimerZeroRunsTheJob) {
  Plug();
  CInstallSheet& sheet = Sheet(3);
  sheet.Mode = 1;
  sheet.Page3.InstallLocal = 1;
  Run([&](CDialog&) {
    sheet.Page4.OnTimer(1);
    DispatchQueuedMessages();
    EXPECT_EQ(Buttons(), "--");
    EXPECT_TRUE(SpoolerListPrinters().empty());
    LetTheJobRun();
    EXPECT_EQ(Buttons(), "-N");
    // Killed: it does not come again.
    const size_t starts = StartedProcesses().size();
    clock_.Advance(1000);
    DispatchQueuedMessages();
    EXPECT_EQ(StartedProcesses().size(), starts);
  });
}

}  // namespace
