/*
 * Builds the names, paths and file lists that the installer uses for one printer model. The
 * constructor turns away names without the model number, fills the shared values, and adds the
 * printer names and ids only for the exact model name. g_Profile starts empty, so code that reads
 * it, such as the address dialog and the language setting, needs a filled profile assigned first.
 * Many values repeat a folder or file name in separate literals, and a rename has to reach each of
 * them.
 */
#include "setup/model_profile.h"

#include "common/product.h"

namespace {

// Matched anywhere in the name, so it decides only whether the profile is filled at all.
constexpr char16_t kModelNumber[] = u"4710";

}  // namespace

// The count is text kept by hand: a second model needs u"2" here as well as its name.
const std::vector<std::u16string> g_ModelList = {u"1", kModelName};
CModelProfile g_Profile;

// A name without 4710 leaves every field empty. Another name that merely contains it gets the
// shared fields but no printer names, product id or USB id; those need kModelName exactly.
CModelProfile::CModelProfile(const std::u16string& modelName) {
  if (modelName.find(kModelNumber) == std::u16string::npos) return;
  FillModelIndependent();
  if (modelName == kModelName) FillModelSpecific();
}

// Sets only fields that FillModelIndependent leaves alone, so neither call overwrites the other.
// The address dialog shows NetDriverName in each device row, and discovery receives
// LocalPrinterName in its argument.
void CModelProfile::FillModelSpecific() {
  ProductIdText = u"pid_004d";
  LocalPrinterName = kModelName;
  LocalDriverName = kModelName;
  NetPrinterName = kNetworkModelName;
  NetDriverName = kNetworkModelName;
  UsbHardwareId = u"USBPRINTD4710LW3E7D";
}

void CModelProfile::FillModelIndependent() {
  // On 64-bit Windows the 32-bit registry view lies under Wow6432Node, so the entry has two
  // possible paths. Both end in the text of ManagerName.
  UninstallKeyWow64 = u"SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\D4710LW Driver Manager";
  UninstallKey = u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\D4710LW Driver Manager";
  ManagerDir = u"/VK/D4710LWDriver/";
  ManagerName = u"D4710LW Driver Manager";
  ManagerDirName = u"D4710LWDriver";
  DataDirName = u"D4710LW";
  ProgramGroup = u"D4710LW";
  // The names fill DriverFileSet by position, so an empty string holds a place: dropping the
  // fourteenth entry here would put the English file into TextFileCn and shift every later name.
  NetFileSet = {u"D4710LWN_UNIDRV.DLL",  u"D4710LWN_UNIDRVUI.DLL", u"D4710LWN_UNIDRV.HLP", u"D4710LWN_UNIRES.DLL",
                u"D4710LWN_STDNAMES.GPD", u"D4710LWN_DRV.INI",     u"D4710LWN_DRV.DLL",    u"D4710LWN_PUI.DLL",
                u"D4710LWN_DRV.GPD",     u"D4710LWN_PLM.DLL",     u"D4710LW_monitor.EXE", u"D4710LW_monitor.EXE",
                u"D4710LWN_RES.DAT",     u"",                     u"D4710LWN_RES_ENG.DAT", u"D4710LWN_RES_RUS.DAT",
                u"D4710LWN_RES_FRE.DAT", u"D4710LWN_RES_SPA.DAT", u"D4710LWN_RES_TUR.DAT", u"D4710LWN_RES_ARA.DAT",
                u"D4710LWN_SMD.DAT"};
  InstallTextFile = u"D4710LW_INSTALL.DAT";
  // Here the thirteenth place is empty and the fourteenth holds the Chinese file, the reverse of
  // the network set, so changing the prefix does not turn one list into the other.
  UsbFileSet = {u"D4710LW_UNIDRV.DLL",   u"D4710LW_UNIDRVUI.DLL", u"D4710LW_UNIDRV.HLP",  u"D4710LW_UNIRES.DLL",
                u"D4710LW_STDNAMES.GPD", u"D4710LW_DRV.INI",      u"D4710LW_DRV.DLL",     u"D4710LW_PUI.DLL",
                u"D4710LW_DRV.GPD",      u"D4710LW_PLM.DLL",      u"D4710LW_monitor.EXE", u"D4710LW_monitor.EXE",
                u"",                     u"D4710LW_RES_CN.DAT",   u"D4710LW_RES_ENG.DAT", u"D4710LW_RES_RU.DAT",
                u"D4710LW_RES_FR.DAT",   u"D4710LW_RES_ES.DAT",   u"D4710LW_RES_TR.DAT",  u"D4710LW_RES_AR.DAT",
                u"D4710LW_SMD.DAT"};
  InfName = u"D4710LW_PrinterINF.INF";
  WlanToolExeCn = u"D4710LW_WifiPrep.exe";
  WlanToolExe = u"D4710LW_WifiPrep.exe";
  // This is ManagerDir followed by the ManagerFiles entry monitor/dev.ini, and WlanToolDevIni is
  // built the same way from WifiPrep/dev.ini.
  MonitorDevIni = u"/VK/D4710LWDriver/monitor/dev.ini";
  WlanToolDevIni = u"/VK/D4710LWDriver/WifiPrep/dev.ini";
  AllDriverNames = {kModelName, kNetworkModelName};
  LocalDriverNames = {kModelName};
  NetDriverNames = {kNetworkModelName};
  // Each parent stands before its children, as in print, print/pc, print/pc/amd64, so the folders
  // can be created one by one in this order.
  ManagerFolders = {u"print",         u"print/file",      u"print/pc",        u"print/pc/amd64",  u"print/pc/i386",
                    u"print/net",     u"print/net/amd64", u"print/net/i386",  u"monitor",         u"monitor/en-US",
                    u"monitor/ar-SA", u"monitor/es-ES",   u"monitor/fr-FR",   u"monitor/ru-RU",   u"monitor/tr-TR",
                    u"monitor/zh-CN", u"WifiPrep"};
  // Each path is relative and lies in a folder of ManagerFolders. The package builder looks these
  // paths up by exact spelling, including case, and writes a placeholder for one it has no source
  // for. The language file's path must also equal the builder's own constant, or the new path
  // would receive a placeholder instead of the texts.
  ManagerFiles = {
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
      // USB build programs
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
      // network build programs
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
      u"WifiPrep/Turkish.dll"};
  MonitorShortcutName = u"D4710LW Printer Status Monitor";
}
