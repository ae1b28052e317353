// The package installed and removed as a person does it: Setup.exe from the
// built package, once for the USB printer and once for a network printer,
// then the removal through the entry in the list of installed software.
// What stays on the machine afterwards is only what the installer keeps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/devices/sim/plug_and_play.h"
#include "platform/spooler/sim/spooler_admin.h"
#include "platform/win/files.h"
#include "platform/win/profile.h"
#include "platform/win/registry/registry.h"
#include "platform/win/process/sim/machine_programs.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/sim/testing.h"
#include "platform/win/sim/text_lines.h"
#include "platform/win/strings.h"
#include "tests/setup/support/package_walk.h"

namespace {

namespace fs = std::filesystem;

// What the removal leaves of the installation, each row a line prefix.
struct KeptRow {
  const char* prefix;
  const char* why;
};
const KeptRow kKept[] = {
    {"+ port Name=USB001 ", "printer ports are never deleted"},
    {"+ port Name=192.168.1.20 ", "printer ports are never deleted"},
    {"- device InstanceId=USB\\VID_D471&PID_004D&MI_01\\", "the scan driver stays bound to the scanner"},
    {"+ device InstanceId=USB\\VID_D471&PID_004D&MI_01\\", "the scan driver stays bound to the scanner"},
    {"+ file C:\\Program Files (x86)\\VK\\D4710LWDriver\\", "the driver manager's folder is kept"},
    {"+ folder C:\\Program Files (x86)\\VK\\D4710LWDriver", "the driver manager's folder is kept"},
    {"+ folder C:\\Program Files (x86)\\VK", "the vendor folder holds what is kept"},
    {"+ file C:\\Program Files (x86)\\VK\\D4710LW\\", "settings files and the status component stay"},
    {"+ folder C:\\Program Files (x86)\\VK\\D4710LW", "settings files and the status component stay"},
    {"+ folder C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\D4710LW", "the emptied program group"},
    {"+ folder C:\\Windows\\Microsoft.NET", ".NET Framework 4 stays installed"},
    {"+ registry [HKEY_LOCAL_MACHINE\\Software\\Microsoft", ".NET Framework 4 stays installed"},
    {"+ registry [HKEY_LOCAL_MACHINE\\Software]", "parent of .NET's key"},
    // Keys that the removals emptied are not deleted themselves.
    {"+ registry [HKEY_LOCAL_MACHINE\\Software\\Wow6432Node", "the emptied parents of the uninstall entry"},
    {"+ registry [HKEY_LOCAL_MACHINE\\SYSTEM", "the emptied parents of the drivers' keys"},
    // The driver removal deletes the driver folder's files by its own list,
    // which names neither the settings files nor the text files that the
    // package names otherwise than the model's file sets do.
    {"+ file C:\\Windows\\System32\\spool\\drivers\\x64\\3\\D4710LW_SMD.DAT ", "not on the removal's list"},
    {"+ file C:\\Windows\\System32\\spool\\drivers\\x64\\3\\D4710LWN_SMD.DAT ", "not on the removal's list"},
    {"+ file C:\\Windows\\System32\\spool\\drivers\\x64\\3\\D4710LWN_RES_CN.DAT ", "the network set has no CN file"},
    {"+ file C:\\Windows\\System32\\spool\\drivers\\x64\\3\\D4710LW_RES_ARA.DAT ", "the USB set says _AR"},
    {"+ file C:\\Windows\\System32\\spool\\drivers\\x64\\3\\D4710LW_RES_FRE.DAT ", "the USB set says _FR"},
    {"+ file C:\\Windows\\System32\\spool\\drivers\\x64\\3\\D4710LW_RES_RUS.DAT ", "the USB set says _RU"},
    {"+ file C:\\Windows\\System32\\spool\\drivers\\x64\\3\\D4710LW_RES_SPA.DAT ", "the USB set says _ES"},
    {"+ file C:\\Windows\\System32\\spool\\drivers\\x64\\3\\D4710LW_RES_TUR.DAT ", "the USB set says _TR"},
    {"+ window Found New Hardware (1 before, 2 after)", "the printer is still plugged in, now without a driver"},
};

using SetupWalk = PackageWalk;

TEST_F(SetupWalk, InstallLocalThenNetworkAndRemoveThroughTheEntry) {
  ASSERT_TRUE(PlugInDevice(MakeCompositePrinter(u"D471", u"004D", u"0001", u"P1", u"D4710LW", u"3E7D", 1)));
  fs::create_directories(root_.path() / "network");
  std::ofstream(root_.path() / "network" / "printers.txt") << "192.168.1.20 D4710LW\n";
  Snapshot("before.txt");

  const std::string setup = "'" + (kPackage / "Setup.exe").string() + "'";
  ASSERT_EQ(Run(setup, kInstallLocal, "local.txt"), 0);
  ASSERT_EQ(Run(setup, kInstallNetwork, "network.txt"), 0);

  std::vector<std::u16string> printers;
  for (const SpoolerPrinter& p : SpoolerListPrinters()) printers.push_back(p.name + u"@" + p.portName);
  EXPECT_EQ(printers, (std::vector<std::u16string>{u"D4710LW@USB001", u"D4710LW_NET@192.168.1.20"}));
  EXPECT_TRUE(Exists(u"C:\\Windows\\INF\\oem0.inf"));
  EXPECT_TRUE(Exists(u"C:\\Program Files (x86)\\VK\\D4710LWDriver\\Setup.exe"));
  EXPECT_TRUE(Exists(u"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\D4710LW\\D4710LW Driver Manager.lnk"));
  EXPECT_TRUE(Exists(u"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Startup\\"
                     u"D4710LW Printer Status Monitor.lnk"));
  const std::string installed = ReadHostFile(root_.path() / "network.txt").value_or("");
  EXPECT_NE(installed.find("\"The network printers were installed successfully.\""), std::string::npos);
  // The network build's settings file names the language in its [DRVDRV]
  // section, where the plug-ins read it.
  WCHAR language[8] = {};
  GetPrivateProfileStringW(u"DRVDRV", u"LANGUAGE", u"none", language, 8,
                           u"C:\\Program Files (x86)\\VK\\D4710LW\\D4710LWN_SMD.DAT");
  EXPECT_EQ(std::u16string(language), u"2");
  const fs::path manager = root_.path() / "C/Program Files (x86)/VK/D4710LWDriver";
  EXPECT_NE(ReadHostFile(manager / "monitor/dev.ini").value_or("").find("monitor=2"), std::string::npos);
  EXPECT_NE(ReadHostFile(manager / "WifiPrep/dev.ini").value_or("").find("WifiPrep=2"), std::string::npos);
  // Both UI plug-ins read their texts from the driver folder: the shipped
  // files, not placeholders.
  const fs::path driverFolder = root_.path() / "C/Windows/System32/spool/drivers/x64/3";
  for (const char* language : {"ARA", "CN", "ENG", "FRE", "RUS", "SPA", "TUR"}) {
    const std::string name = std::string("_RES_") + language + ".DAT";
    const auto shipped = ReadHostFile(std::string(D47_SOURCE_DIR "/drv2kui/texts/D4710LW") + name);
    ASSERT_TRUE(shipped.has_value()) << name;
    EXPECT_EQ(ReadHostFile(driverFolder / ("D4710LW" + name)), shipped) << name;
    EXPECT_EQ(ReadHostFile(driverFolder / ("D4710LWN" + name)), shipped) << name;
  }
  // The programs Setup started, in order, their folders left out.
  std::vector<std::string> started;
  for (const StartedProcess& start : CommandLog()) {
    const size_t slash = start.file.find_last_of(u"\\/");
    started.push_back(Utf16ToUtf8(start.file.substr(slash + 1)));
  }
  EXPECT_EQ(started, (std::vector<std::string>{
                         "dotNetFx40_Full_x86_x64.exe", "taskkill", "taskkill", "pnputil_x64.exe", "devcon.exe",
                         "taskkill", "taskkill", "D4710LW_monitor.EXE", "D4710LW_monitor.EXE",  // local
                         "taskkill", "taskkill", "pnputil_x64.exe", "rundll32", "taskkill", "taskkill",
                         "D4710LW_monitor.EXE", "D4710LW_monitor.EXE"}));  // network

  ASSERT_EQ(Run("'" + (BinDir() / "machine").string() + "' uninstall 'D4710LW Driver Manager'", kUninstall,
                "removal.txt"),
            0);
  EXPECT_TRUE(SpoolerListPrinters().empty());
  Snapshot("after.txt");
  Run("'" + (BinDir() / "machine").string() + "' diff before.txt after.txt", "", "diff.txt");
  const std::vector<std::string> diff = Lines("diff.txt");
  ASSERT_FALSE(diff.empty());
  for (const std::string& line : diff) {
    const bool kept = std::any_of(std::begin(kKept), std::end(kKept),
                                  [&](const KeptRow& row) { return line.starts_with(row.prefix); });
    EXPECT_TRUE(kept) << line;
  }
  // Each row meets something, and nothing of the installation's printers,
  // drivers, links, processes or uninstall entry is left.
  for (const KeptRow& row : kKept) {
    EXPECT_TRUE(std::any_of(diff.begin(), diff.end(), [&](const std::string& l) { return l.starts_with(row.prefix); }))
        << row.prefix << " (" << row.why << ")";
  }
}

// Page 4 greys Cancel while its job is to run: Escape and the close box do
// nothing there either, and the job installs the printer.
TEST_F(SetupWalk, EscapeAndTheCloseBoxDoNotEndTheInstallingPage) {
  ASSERT_TRUE(PlugInDevice(MakeCompositePrinter(u"D471", u"004D", u"0001", u"P1", u"D4710LW", u"3E7D", 1)));
  std::string script = kInstallLocal;
  const size_t job = script.find("wait 200\n");
  ASSERT_NE(job, std::string::npos);
  script.insert(job, "escape\nclose\n");
  ASSERT_EQ(Run("'" + (kPackage / "Setup.exe").string() + "'", script, "page4.txt"), 0);
  const std::vector<SpoolerPrinter> printers = SpoolerListPrinters();
  ASSERT_EQ(printers.size(), 1u);
  EXPECT_EQ(printers[0].name, u"D4710LW");
}

TEST_F(SetupWalk, CancelOnTheFirstPageCleansUpForTheChosenModel) {
  // A driver manager entry without any printer of the model left.
  const char16_t* entry = u"SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\D4710LW Driver Manager";
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, entry, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), 0);
  RegCloseKey(key);
  ASSERT_TRUE(SpoolerAddPrinter({u"Other", u"Some Other Driver", u"LPT1:", 0, {}}));
  ASSERT_EQ(Run("'" + (kPackage / "Setup.exe").string() + "'", "escape\n", "cancel.txt"), 0);
  EXPECT_NE(RegOpenKeyExW(HKEY_LOCAL_MACHINE, entry, 0, KEY_READ, &key), 0);
  EXPECT_EQ(SpoolerListPrinters().size(), 1u);
}

// The WLAN tool writes its language into the dev.ini beside it; the package
// ships the file as the repository holds it, whatever a run of the built tool
// chose.
TEST(SetupPackage, ShipsTheWlanToolsDevIniFromTheRepository) {
  const auto shipped = ReadHostFile(std::string(D47_SOURCE_DIR "/wlan/lang/dev.ini"));
  ASSERT_TRUE(shipped.has_value());
  EXPECT_EQ(ReadHostFile(kPackage / "WifiPrep" / "dev.ini"), shipped);
}

}  // namespace}  // namespace
