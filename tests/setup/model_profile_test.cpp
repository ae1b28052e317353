/*
 * Checks what a CModelProfile holds for a given model name. The expected file sets and lists are
 * written out in full at the top, and the parameterised test compares each entry either with its
 * value or with an empty one, depending on two flags per name. The tests after it look at
 * positions inside the long lists, at the link between files and folders, and at what assigning to
 * the global g_Profile leaves behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "setup/model_profile.h"

namespace {

// The values are given by position, so the empty one has to stay: here the thirteenth place is
// empty and the Chinese resource file is fourteenth. The monitor program fills two places in a
// row. Moving or dropping a value would shift everything after it.
const DriverFileSet kUsbFiles = {
    u"D4710LW_UNIDRV.DLL", u"D4710LW_UNIDRVUI.DLL", u"D4710LW_UNIDRV.HLP", u"D4710LW_UNIRES.DLL", u"D4710LW_STDNAMES.GPD",
    u"D4710LW_DRV.INI",    u"D4710LW_DRV.DLL",      u"D4710LW_PUI.DLL",    u"D4710LW_DRV.GPD",    u"D4710LW_PLM.DLL",
    u"D4710LW_monitor.EXE", u"D4710LW_monitor.EXE", u"",                   u"D4710LW_RES_CN.DAT", u"D4710LW_RES_ENG.DAT",
    u"D4710LW_RES_RU.DAT", u"D4710LW_RES_FR.DAT",   u"D4710LW_RES_ES.DAT", u"D4710LW_RES_TR.DAT", u"D4710LW_RES_AR.DAT",
    u"D4710LW_SMD.DAT"};
// This set has the same 21 places as the USB set, but the thirteenth is filled and the fourteenth
// is empty. The names start with "D4710LWN" except for the monitor, which both sets share, and the
// language files use three-letter endings such as "_RUS" where the USB set has "_RU".
const DriverFileSet kNetFiles = {
    u"D4710LWN_UNIDRV.DLL",  u"D4710LWN_UNIDRVUI.DLL", u"D4710LWN_UNIDRV.HLP", u"D4710LWN_UNIRES.DLL",
    u"D4710LWN_STDNAMES.GPD", u"D4710LWN_DRV.INI",     u"D4710LWN_DRV.DLL",    u"D4710LWN_PUI.DLL",
    u"D4710LWN_DRV.GPD",     u"D4710LWN_PLM.DLL",     u"D4710LW_monitor.EXE", u"D4710LW_monitor.EXE",
    u"D4710LWN_RES.DAT",     u"",                     u"D4710LWN_RES_ENG.DAT", u"D4710LWN_RES_RUS.DAT",
    u"D4710LWN_RES_FRE.DAT", u"D4710LWN_RES_SPA.DAT", u"D4710LWN_RES_TUR.DAT", u"D4710LWN_RES_ARA.DAT",
    u"D4710LWN_SMD.DAT"};

// The driver manager's folders and files, in order.
const WideList kManagerFolders = {
    u"print", u"print/file", u"print/pc", u"print/pc/amd64", u"print/pc/i386", u"print/net", u"print/net/amd64",
    u"print/net/i386", u"monitor", u"monitor/en-US", u"monitor/ar-SA", u"monitor/es-ES", u"monitor/fr-FR",
    u"monitor/ru-RU", u"monitor/tr-TR", u"monitor/zh-CN", u"WifiPrep"};
// The lists are compared element by element, so a new file must go in at the same position here
// and in the profile. The groups hold 12, 15, 12, 22, 12, 22 and 9 names, which makes 104. Adding
// a name also moves the fixed indexes used further down: 12, 27, 39, 61, 73 and 95 are where the
// groups after the first begin.
const WideList kManagerFiles = {
    // package root and print/file
    u"print/D4710LW_PrinterINF.INF", u"print/D4710LW_printerinf.cat", u"print/file/dotNetFx40_Full_x86_x64.exe",
    u"print/file/D4710LW.MDB", u"print/file/devcon.exe", u"print/file/D4710LW_INSTALL.DAT",
    u"print/file/devcon_x86.exe", u"print/file/PnPutil_x32.exe", u"print/file/PnPutil_x64.exe",
    u"print/file/WaterMarkVA4.bmp", u"print/file/WaterMarkVB5.bmp", u"print/file/VK.ico",
    // USB build data
    u"print/pc/D4710LW_DRV.GPD", u"print/pc/D4710LW_DRV.INI", u"print/pc/D4710LW_RES_CN.DAT",
    u"print/pc/D4710LW_RES_ENG.DAT", u"print/pc/D4710LW_RES_RUS.DAT", u"print/pc/D4710LW_RES_FRE.DAT",
    u"print/pc/D4710LW_RES_SPA.DAT", u"print/pc/D4710LW_RES_TUR.DAT", u"print/pc/D4710LW_RES_ARA.DAT",
    u"print/pc/D4710LW_SMD.DAT", u"print/pc/D4710LW_STDNAMES.GPD", u"print/pc/D4710LW_P6DISP.GPD",
    u"print/pc/D4710LW_PCL5ERES.DLL", u"print/pc/D4710LW_PCL6RES.DLL", u"print/pc/D4710LW_PCLXL.DLL",
    // USB build programs, first for "amd64", then the same six for "i386"
    u"print/pc/amd64/D4710LW_DRV.DLL", u"print/pc/amd64/D4710LW_PUI.DLL", u"print/pc/amd64/D4710LW_UNIDRV.DLL",
    u"print/pc/amd64/D4710LW_UNIDRV.HLP", u"print/pc/amd64/D4710LW_UNIDRVUI.DLL",
    u"print/pc/amd64/D4710LW_UNIRES.DLL", u"print/pc/i386/D4710LW_DRV.DLL", u"print/pc/i386/D4710LW_PUI.DLL",
    u"print/pc/i386/D4710LW_UNIDRV.DLL", u"print/pc/i386/D4710LW_UNIDRV.HLP", u"print/pc/i386/D4710LW_UNIDRVUI.DLL",
    u"print/pc/i386/D4710LW_UNIRES.DLL",
    // network build data and network tools
    u"print/net/D4710LWN_DRV.GPD", u"print/net/D4710LWN_DRV.INI", u"print/net/D4710LWN_SMD.DAT",
    u"print/net/D4710LWN_STDNAMES.GPD", u"print/net/D4710LWN_P6DISP.GPD", u"print/net/D4710LWN_PCL5ERES.DLL",
    u"print/net/D4710LWN_PCL6RES.DLL", u"print/net/D4710LWN_PCLXL.DLL", u"print/net/D4710LWN_RES_CN.DAT",
    u"print/net/D4710LWN_RES_ENG.DAT", u"print/net/D4710LWN_RES_RUS.DAT", u"print/net/D4710LWN_RES_FRE.DAT",
    u"print/net/D4710LWN_RES_SPA.DAT", u"print/net/D4710LWN_RES_TUR.DAT", u"print/net/D4710LWN_RES_ARA.DAT",
    u"print/net/D4710LW_IPFINDER.exe", u"print/net/D4710LW_NET_Param.ini", u"print/net/D4710LWN_udpr.ini",
    u"print/net/D4710LW_SNMP_STATUS.dll", u"print/net/D4710LW_STATUS.dll", u"print/net/SharpPcap.dll",
    u"print/net/SnmpSharpNet.dll",
    // network build programs, "amd64" then "i386"
    u"print/net/amd64/D4710LWN_DRV.DLL", u"print/net/amd64/D4710LWN_PUI.DLL", u"print/net/amd64/D4710LWN_UNIDRV.DLL",
    u"print/net/amd64/D4710LWN_UNIDRV.HLP", u"print/net/amd64/D4710LWN_UNIDRVUI.DLL",
    u"print/net/amd64/D4710LWN_UNIRES.DLL", u"print/net/i386/D4710LWN_DRV.DLL", u"print/net/i386/D4710LWN_PUI.DLL",
    u"print/net/i386/D4710LWN_UNIDRV.DLL", u"print/net/i386/D4710LWN_UNIDRV.HLP",
    u"print/net/i386/D4710LWN_UNIDRVUI.DLL", u"print/net/i386/D4710LWN_UNIRES.DLL",
    // status monitor
    u"monitor/dev.ini", u"monitor/D4710LW_monitor.exe", u"monitor/mfc100.dll", u"monitor/msvcp100.dll",
    u"monitor/msvcr100.dll", u"monitor/readdev.dll", u"monitor/RES_ENG.DAT", u"monitor/RES_CN.DAT",
    u"monitor/RES_RU.DAT", u"monitor/RES_FR.DAT", u"monitor/RES_ES.DAT", u"monitor/RES_TR.DAT",
    u"monitor/RES_AR.DAT", u"monitor/SharpPcap.dll", u"monitor/SnmpSharpNet.dll",
    u"monitor/en-US/Monitor.resources.dll", u"monitor/ar-SA/Monitor.resources.dll",
    u"monitor/es-ES/Monitor.resources.dll", u"monitor/fr-FR/Monitor.resources.dll",
    u"monitor/ru-RU/Monitor.resources.dll", u"monitor/tr-TR/Monitor.resources.dll",
    u"monitor/zh-CN/Monitor.resources.dll",
    // WLAN settings tool
    u"WifiPrep/dev.ini", u"WifiPrep/English.dll", u"WifiPrep/D4710LW_WifiPrep.exe", u"WifiPrep/Chinese.dll",
    u"WifiPrep/Arabic.dll", u"WifiPrep/French.dll", u"WifiPrep/Russian.dll", u"WifiPrep/Spanish.dll",
    u"WifiPrep/Turkish.dll"
};

// One model name with the two groups of entries it should fill. The groups are separate because a
// name can earn the first without the second.
struct ProfileCase {
  const char16_t* name;
  bool independent;  // the entries every model with "4710" gets
  bool specific;     // the names of the exact model
};

// GoogleTest finds this function through the namespace of ProfileCase and uses it to show the
// parameter; without it the struct would be printed as raw bytes. Each UTF-16 unit is narrowed to
// one char, which is enough for the ASCII names used here.
void PrintTo(const ProfileCase& c, std::ostream* out) {
  *out << '"' << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)) << '"';
}

class ModelProfile : public ::testing::TestWithParam<ProfileCase> {};

// The filled values are fixed texts, not built from the name: "D4710LW2" still gets "D4710LW
// Driver Manager". An entry that should not be filled must be empty, so each comparison tests both
// directions.
TEST_P(ModelProfile, NameDecidesWhichEntriesAreFilled) {
  const ProfileCase& c = GetParam();
  const CModelProfile p{std::u16string(c.name)};
  // Gives the expected text when the group applies and an empty string when it does not.
  auto filled = [](bool on, const char16_t* value) { return std::u16string(on ? value : u""); };
  const bool i = c.independent;
  EXPECT_EQ(p.UninstallKeyWow64,
            filled(i, u"SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\D4710LW Driver Manager"));
  EXPECT_EQ(p.UninstallKey, filled(i, u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\D4710LW Driver Manager"));
  EXPECT_EQ(p.ManagerDir, filled(i, u"/VK/D4710LWDriver/"));
  EXPECT_EQ(p.ManagerName, filled(i, u"D4710LW Driver Manager"));
  EXPECT_EQ(p.ManagerDirName, filled(i, u"D4710LWDriver"));
  EXPECT_EQ(p.DataDirName, filled(i, u"D4710LW"));
  EXPECT_EQ(p.ProgramGroup, filled(i, u"D4710LW"));
  EXPECT_EQ(p.InstallTextFile, filled(i, u"D4710LW_INSTALL.DAT"));
  EXPECT_EQ(p.InfName, filled(i, u"D4710LW_PrinterINF.INF"));
  EXPECT_EQ(p.WlanToolExeCn, filled(i, u"D4710LW_WifiPrep.exe"));
  EXPECT_EQ(p.WlanToolExe, filled(i, u"D4710LW_WifiPrep.exe"));
  // This is ManagerDir followed by "monitor/dev.ini", a path that also stands in kManagerFiles.
  // The three have to change together; the same holds for the WifiPrep path below.
  EXPECT_EQ(p.MonitorDevIni, filled(i, u"/VK/D4710LWDriver/monitor/dev.ini"));
  EXPECT_EQ(p.WlanToolDevIni, filled(i, u"/VK/D4710LWDriver/WifiPrep/dev.ini"));
  EXPECT_EQ(p.MonitorShortcutName, filled(i, u"D4710LW Printer Status Monitor"));
  EXPECT_EQ(p.UsbFileSet, i ? kUsbFiles : DriverFileSet{});
  EXPECT_EQ(p.NetFileSet, i ? kNetFiles : DriverFileSet{});
  // The outer parentheses are needed because the preprocessor would otherwise take the comma
  // inside the braces as the start of another macro argument. The one-name lists below have no
  // such comma.
  EXPECT_EQ(p.AllDriverNames, (i ? WideList{u"D4710LW", u"D4710LW_NET"} : WideList{}));
  EXPECT_EQ(p.LocalDriverNames, i ? WideList{u"D4710LW"} : WideList{});
  EXPECT_EQ(p.NetDriverNames, i ? WideList{u"D4710LW_NET"} : WideList{});
  EXPECT_EQ(p.ManagerFolders, i ? kManagerFolders : WideList{});
  EXPECT_EQ(p.ManagerFiles, i ? kManagerFiles : WideList{});

  // These entries need the exact model name, so both a longer name and one in lower case leave
  // them empty.
  const bool s = c.specific;
  EXPECT_EQ(p.ProductIdText, filled(s, u"pid_004d"));
  EXPECT_EQ(p.LocalPrinterName, filled(s, u"D4710LW"));
  EXPECT_EQ(p.LocalDriverName, filled(s, u"D4710LW"));
  EXPECT_EQ(p.NetPrinterName, filled(s, u"D4710LW_NET"));
  EXPECT_EQ(p.NetDriverName, filled(s, u"D4710LW_NET"));
  EXPECT_EQ(p.UsbHardwareId, filled(s, u"USBPRINTD4710LW3E7D"));
  // For a name that fills nothing, the whole profile must equal a default one, which goes beyond
  // the comparisons made one by one above.
  if (!i) {
    EXPECT_EQ(p, CModelProfile());
  }
}

// "D4710LW2" and "d4710lw" contain "4710" but are not the exact name, so they get only the first
// group. This also shows that the exact comparison minds upper and lower case. "X1234" and the
// empty name get neither group.
INSTANTIATE_TEST_SUITE_P(Names, ModelProfile,
                         ::testing::Values(ProfileCase{u"D4710LW", true, true}, ProfileCase{u"D4710LW2", true, false},
                                           ProfileCase{u"d4710lw", true, false}, ProfileCase{u"X1234", false, false},
                                           ProfileCase{u"", false, false}));

TEST(ModelProfileLists, FoldersAndFilesKeepTheirOrderAndMixedSpellings) {
  const CModelProfile p(u"D4710LW");
  // Parent folders come before their children in this list, for example "print/pc" before
  // "print/pc/amd64", so creating one level at a time in this order finds each parent in place.
  EXPECT_EQ(p.ManagerFolders.front(), u"print");
  EXPECT_EQ(p.ManagerFolders[3], u"print/pc/amd64");
  EXPECT_EQ(p.ManagerFolders.back(), u"WifiPrep");
  EXPECT_EQ(p.ManagerFiles.front(), u"print/D4710LW_PrinterINF.INF");
  // The lower-case "printerinf" of the catalogue file differs from the name of the INF file before
  // it and is kept on purpose by this check.
  EXPECT_EQ(p.ManagerFiles[1], u"print/D4710LW_printerinf.cat");
  EXPECT_EQ(p.ManagerFiles[12], u"print/pc/D4710LW_DRV.GPD");
  EXPECT_EQ(p.ManagerFiles[16], u"print/pc/D4710LW_RES_RUS.DAT");  // the USB set itself says "_RU"
  EXPECT_EQ(p.ManagerFiles[27], u"print/pc/amd64/D4710LW_DRV.DLL");
  EXPECT_EQ(p.ManagerFiles[39], u"print/net/D4710LWN_DRV.GPD");
  EXPECT_EQ(p.ManagerFiles[61], u"print/net/amd64/D4710LWN_DRV.DLL");
  EXPECT_EQ(p.ManagerFiles[73], u"monitor/dev.ini");
  EXPECT_EQ(p.ManagerFiles[95], u"WifiPrep/dev.ini");
  EXPECT_EQ(p.ManagerFiles.back(), u"WifiPrep/Turkish.dll");
  // Every file lies in one of the folders that are made for them.
  for (const auto& file : p.ManagerFiles) {
    // Cuts at the last slash: "print/pc/amd64/D4710LW_DRV.DLL" gives "print/pc/amd64". A name
    // without a slash would stay whole, match no folder and fail the check.
    const std::u16string folder = file.substr(0, file.rfind(u'/'));
    EXPECT_NE(std::find(p.ManagerFolders.begin(), p.ManagerFolders.end(), folder), p.ManagerFolders.end()) << folder.size();
  }
}

// The second assignment must leave nothing of the first: after the two driver names of "D4710LW",
// the unknown model makes the profile equal to a default one. This also leaves the global empty at
// the end of the test.
TEST(ModelProfileLists, AssignmentReplacesEveryList) {
  g_Profile = CModelProfile(u"D4710LW");
  EXPECT_EQ(g_Profile.AllDriverNames.size(), 2u);
  g_Profile = CModelProfile(u"X1234");
  EXPECT_EQ(g_Profile, CModelProfile());
  EXPECT_EQ(g_ModelList, (std::vector<std::u16string>{u"1", u"D4710LW"}));
}

}  // namespace
