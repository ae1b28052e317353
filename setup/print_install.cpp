// Installing the model's print driver and one printer, the presence tests
// of the wizard pages and the search for the printer's USB port.
#include <algorithm>
#include <cwchar>

#include "platform/devices/setupapi.h"
#include "platform/holders/device_info_holder.h"
#include "platform/holders/holder.h"
#include "platform/spooler/winspool.h"
#include "platform/win/errors.h"
#include "platform/win/files.h"
#include "platform/win/folders.h"
#include "platform/win/format.h"
#include "platform/win/process/toolhelp.h"
#include "platform/win/profile.h"
#include "platform/win/shell/shell_link.h"
#include "platform/win/strings.h"
#include "setup/command_line.h"
#include "setup/device_ids.h"
#include "setup/driver_progress.h"
#include "setup/install_paths.h"
#include "setup/install_texts.h"
#include "setup/print_driver.h"
#include "setup/printer_list.h"
#include "setup/usb_ids.h"
#include "setup/wmi_query.h"

namespace {

// The GUID passed with these flags names a device interface, so DIGCF_DEVICEINTERFACE has to be
// set. DIGCF_PRESENT leaves out printers that were plugged in once but are gone now.
constexpr DWORD kPresentInterfaces = DIGCF_PRESENT | DIGCF_DEVICEINTERFACE;
constexpr char16_t kNetSettingsFile[] = u"D4710LWN_SMD.DAT";
constexpr DWORD kTaskkillWaitMs = 3000;

// CreateDirectoryW makes just the last part of a path, so the caller has to make the outer folder
// first. A failure is not reported.
void MakeFolder(const std::u16string& path) {
  if (!PathIsDirectoryW(path.c_str())) CreateDirectoryW(path.c_str(), nullptr);
}

// "USB" and three digits from the leading digits of the id's last three
// characters (none: 0).
std::u16string UsbPortOf(const std::u16string& deviceId) {
  // The id needs at least three characters, or substr throws; FindUsbPort checks that before the
  // call. An id ending in USB001 has the tail 001 and gives USB001; a tail of 12& stops at the &
  // and gives USB012. Three digits at most keep the text to six characters, so it fits the buffer.
  const std::u16string tail = deviceId.substr(deviceId.size() - 3);
  int value = 0;
  for (char16_t c : tail) {
    if (c < u'0' || c > u'9') break;
    value = value * 10 + (c - u'0');
  }
  WCHAR port[8] = {};
  StringCchPrintfW(port, 8, u"USB%03d", value);
  return port;
}

DWORD SetString(HKEY key, const char16_t* name, const std::u16string& value) {
  // The size counts bytes and includes the terminating zero, as REG_SZ wants: a text of 3
  // characters is stored as 8 bytes.
  return static_cast<DWORD>(RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                           static_cast<DWORD>((value.size() + 1) * sizeof(WCHAR))));
}

DWORD SetNumber(HKEY key, const char16_t* name, DWORD value) {
  return static_cast<DWORD>(
      RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value));
}

}  // namespace

// Has to run before anything is installed. RollBackPrintDriver spares the printers on this list
// and deletes the others that use the build's drivers.
void CPrintDriver::RememberPrinters() {
  std::vector<InstalledPrinter> printers;
  ListPrinters(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, printers);
  PrintersBeforeInstall.clear();
  for (const InstalledPrinter& printer : printers) PrintersBeforeInstall.push_back(printer.name);
}

// Returns 0 once the printer stands and the later steps have run. From the uninstall entry on, no
// step can turn the result into an error.
DWORD CPrintDriver::InstallPrintDriver(int build) {
  RememberPrinters();

  ShowProgress(*this, 5);
  ShowStatus(*this, IT_restarting);
  PumpWait(3000);
  DetectPlatform();
  const DWORD version = CheckOsVersion();
  KillRunningPrograms();
  DeployDriverManager();
  // An unsupported system is turned away only here, with its running programs stopped and the
  // driver manager already deployed.
  if (version != 0) return kVersionNotSupported;

  std::u16string settingsFile;
  if (build == kLocalBuild) {
    // The test gives 1 for a printer that is there, 0 for none and otherwise an error code.
    // Comparing with 1 means that an unreadable printer list leads to an installation too, while a
    // printer already on the port skips it.
    if (IsLocalPrinterOnUsbPort() != 1) {
      if (const DWORD result = InstallLocalPrinterByPrintUi()) return result;
    }
    settingsFile = g_Profile.UsbFileSet.SettingsFile;
  } else {
    if (IsNetPrinterOnPort() != 1) {
      if (const DWORD result = InstallNetPrinterByPrintUi()) return result;
    }
    settingsFile = kNetSettingsFile;
    WCHAR source[MAX_PATH] = {}, target[MAX_PATH] = {};
    // The folders themselves are not used here; the net installation merely ends if they cannot be
    // found.
    if (const DWORD error = GetInstallDirs(source, target)) {
      ClearStatusLines(*this);
      return error;
    }
  }
  WriteUninstallEntry();
  for (const std::u16string* program : {&g_Profile.UsbFileSet.MonitorExeCn, &g_Profile.WlanToolExeCn}) StopProgram(*program);
  CreateWlanToolShortcut();
  DeployStatusMonitor();
  DeployStatusMonitorNet();
  ClearStatusLines(*this);
  // Made whether or not a language is written: without it the plug-ins keep
  // neither their settings nor the watermark files.
  const std::u16string dataFolder = MakeDataFolder();
  if (IsLanguageNumber(InstallLanguage)) {
    const std::u16string path = dataFolder + u"\\" + settingsFile;
    // The language is written as a single character, so number 2 becomes the text "2". The sum
    // gives a digit only for 0 to 9.
    const std::u16string language(1, static_cast<char16_t>(u'0' + InstallLanguage));
    WritePrivateProfileStringW(u"DRVDRV", u"LANGUAGE", language.c_str(), path.c_str());
  }
  return 0;
}

DWORD CPrintDriver::KillRunningPrograms() {
  for (const std::u16string* program : {&g_Profile.UsbFileSet.MonitorExeCn, &g_Profile.WlanToolExeCn}) StopProgram(*program);
  return 0;
}

// Both ways of stopping (at the start and after the uninstall entry) end in
// the same hidden taskkill start with its 3,000 ms wait, so one road serves.
void CPrintDriver::StopProgram(const std::u16string& program) {
  // An empty name would be found in every process.
  if (program.empty()) return;
  DWORD processId = 0;
  bool found = false;
  {
    HandleHolder snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32W entry{};
    // Process32FirstW fails unless dwSize is set beforehand.
    entry.dwSize = sizeof entry;
    // The search ends at the first match, so at most one process is ended directly. The snapshot
    // is closed with the block, before the process is opened.
    for (BOOL more = snapshot.Valid() && Process32FirstW(snapshot.get(), &entry); more && !found;
         more = Process32NextW(snapshot.get(), &entry)) {
      // The name may stand anywhere in the process's file name, and case counts.
      if (std::u16string_view(entry.szExeFile).find(program) != std::u16string_view::npos) {
        found = true;
        processId = entry.th32ProcessID;
      }
    }
  }
  bool stopped = false;
  if (found) {
    HandleHolder process(OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION, FALSE, processId));
    stopped = process.Valid() && TerminateProcess(process.get(), 0);
  }
  // taskkill also runs when the search found nothing, not just when the process could not be
  // opened or ended.
  if (!stopped) RunProgram(u"taskkill", TaskkillParameters(program).c_str(), kTaskkillWaitMs);
}

void CPrintDriver::DeployDriverManager() {
  MakeFolder(KnownFolder(CSIDL_PROGRAM_FILES) + u"/VK/");
  const std::u16string manager = ManagerFolder();
  MakeFolder(manager);
  // The manager folder has to exist before the folders inside it.
  for (const std::u16string& folder : g_Profile.ManagerFolders) MakeFolder(manager + folder);
  const std::u16string own = OwnFolder();
  // A setup started from the manager folder has its files in place already, and copying would put
  // each file onto itself. The shortcut is not made again either.
  if (own == manager) return;
  for (const std::u16string& file : g_Profile.ManagerFiles) CopyFileW((own + file).c_str(), (manager + file).c_str(), FALSE);
  CopyFileW((own + u"setup.exe").c_str(), (manager + u"setup.exe").c_str(), FALSE);
  const std::u16string group = GroupFolder();
  CreateDirectoryW(group.c_str(), nullptr);
  const std::u16string target = manager + u"setup.exe";
  const std::u16string link = group + u"\\" + g_Profile.ManagerName + u".lnk";
  // The copy's result is not read, so this test keeps a shortcut from pointing to a setup.exe that
  // did not arrive.
  if (CanOpenForReading(target)) {
    CreateShortcut(target.c_str(), link.c_str(), g_Profile.ManagerName.c_str());
    SetFileAttributesW(link.c_str(), FILE_ATTRIBUTE_READONLY);
  }
}

// Returns 1 for present, 0 for absent or an empty driver name, and otherwise the error of the
// printer list, so callers compare with 1 instead of testing for nonzero. The driver name has to
// match in case. With onPort the printer's port must also equal PortName.
DWORD CPrintDriver::PrinterPresent(const std::u16string& driver, bool onPort) {
  if (driver.empty()) return 0;
  std::vector<InstalledPrinter> printers;
  if (const DWORD error = ListPrinters(PRINTER_ENUM_NAME, printers)) return error;
  const std::u16string_view port(PortName);
  const bool present = std::any_of(printers.begin(), printers.end(), [&](const InstalledPrinter& p) {
    return p.driver == driver && (!onPort || p.port == port);
  });
  return present ? 1 : 0;
}

DWORD CPrintDriver::IsLocalPrinterPresent() { return PrinterPresent(g_Profile.LocalDriverName, false); }
DWORD CPrintDriver::IsNetPrinterPresent() { return PrinterPresent(g_Profile.NetDriverName, false); }
DWORD CPrintDriver::IsNetPrinterOnPort() { return PrinterPresent(g_Profile.NetDriverName, true); }

DWORD CPrintDriver::IsLocalPrinterOnUsbPort() {
  // The result is not read: if the search fails, PortName keeps its earlier text and the printers
  // are compared with that.
  FindUsbPort();
  return PrinterPresent(g_Profile.LocalDriverName, true);
}

// Works in two steps: the device interfaces tell whether the model is plugged in, then WMI gives
// the id of its print device, whose last characters hold the port number. PortName changes only
// when both succeed; otherwise the return is kDeviceNotFound or the failed WMI result.
DWORD CPrintDriver::FindUsbPort() {
  PumpWait(500);
  const std::u16string pattern = UsbDevicePattern(g_Profile.ProductIdText);
  const std::u16string printerName = ToUpperCase(g_Profile.LocalPrinterName);
  // An empty pattern would fit any device, and an empty name any USBPRINT id.
  if (pattern.empty() || printerName.empty()) return kDeviceNotFound;
  {
    DeviceInfoHolder set(SetupDiGetClassDevsW(&GUID_DEVINTERFACE_USBPRINT, nullptr, nullptr, kPresentInterfaces));
    if (!set.Valid()) return kDeviceNotFound;
    const bool attached = FindDevice(set.get(), [&](SP_DEVINFO_DATA&, const std::u16string& id) {
      // Only the beginning is compared, so whatever follows the pattern in the id does not matter.
      // An id shorter than the pattern does not fit.
      return id.compare(0, pattern.size(), pattern) == 0;
    });
    if (!attached) return kDeviceNotFound;
  }
  const WmiAnswer answer = QueryWmiTexts(u"SELECT * FROM Win32_PnPEntity", u"DeviceID");
  if (FAILED(answer.result)) return static_cast<DWORD>(answer.result);
  const auto taken = std::find_if(answer.values.begin(), answer.values.end(), [&](const std::u16string& id) {
    // printerName is in upper case already, so raising the id too makes the search ignore case.
    const std::u16string upper = ToUpperCase(id);
    return upper.find(u"USBPRINT") != std::u16string::npos && upper.find(printerName) != std::u16string::npos;
  });
  if (taken == answer.values.end() || taken->size() < 3) return kDeviceNotFound;
  CopyTerminated(std::u16string_view(UsbPortOf(*taken)), PortName, MAX_PATH);
  PumpWait(500);
  return 0;
}

DWORD CPrintDriver::AddDriverPackage() {
  WCHAR source[MAX_PATH] = {}, target[MAX_PATH] = {};
  if (const DWORD error = GetInstallDirs(source, target)) return error;
  // Below code 7 nothing is added and the result is still 0. From 7 on the tool's outcome is not
  // passed on; the installing methods go by the printer list instead.
  if (PlatformCode >= 7) {
    const std::u16string tool =
        std::u16string(source) + (IsWow64() ? u"\\print\\file\\pnputil_x64.exe" : u"\\print\\file\\pnputil_x32.exe");
    const std::u16string parameters = PackageParameters(std::u16string(source) + u"/print/" + g_Profile.InfName);
    RunProgram(tool.c_str(), parameters.c_str(), INFINITE);
  }
  return 0;
}

// Tries devcon first, which updates the driver of the plugged-in device, and adds the printer
// through rundll32 only if that did not bring it up on the USB port.
DWORD CPrintDriver::InstallLocalPrinterByPrintUi() {
  AddDriverPackage();
  FindUsbPort();
  PumpWait(1000);
  WCHAR source[MAX_PATH] = {}, target[MAX_PATH] = {};
  if (const DWORD error = GetInstallDirs(source, target)) return error;
  const std::u16string inf = std::u16string(source) + u"\\print\\" + g_Profile.InfName;
  // PortName goes into the text at this point, so FindUsbPort has to run before.
  const std::u16string printer =
      PrinterParameters(g_Profile.LocalPrinterName, inf, PortName, g_Profile.LocalDriverName);
  const std::u16string devcon = OwnFolder() + (IsWow64() ? u"print\\file\\devcon.exe" : u"print\\file\\devcon_x86.exe");
  RunProgram(devcon.c_str(), DriverUpdateParameters(inf, g_Profile.UsbHardwareId).c_str(), INFINITE);
  if (IsLocalPrinterOnUsbPort() != 1) RunProgram(u"rundll32", printer.c_str(), INFINITE);
  // Success is read from the printer list, not from the programs that ran.
  const DWORD result = IsLocalPrinterOnUsbPort() == 1 ? 0 : kPrinterStillMissing;
  ShowProgress(*this, 100);
  return result;
}

// Unlike the USB installation this one does not search for a port: PortName must already hold the
// printer's port on entry. The same text then serves to check the result.
DWORD CPrintDriver::InstallNetPrinterByPrintUi() {
  AddDriverPackage();
  PumpWait(1000);
  WCHAR source[MAX_PATH] = {}, target[MAX_PATH] = {};
  if (const DWORD error = GetInstallDirs(source, target)) return error;
  const std::u16string inf = std::u16string(source) + u"//print//" + g_Profile.InfName;
  RunProgram(u"rundll32", PrinterParameters(g_Profile.NetPrinterName, inf, PortName, g_Profile.NetDriverName).c_str(),
             INFINITE);
  const DWORD result = IsNetPrinterOnPort() == 1 ? 0 : kPrinterStillMissing;
  ShowProgress(*this, 100);
  return result;
}

// RemoveDriverManager calls this too, when a printer of the model is left. An existing key is
// opened and its values are written over, so repeated calls end in the same entry. The result
// covers opening and closing the key, not the single values.
LSTATUS CPrintDriver::WriteUninstallEntry() {
  const std::u16string& keyPath = IsWow64() ? g_Profile.UninstallKeyWow64 : g_Profile.UninstallKey;
  // An empty path would put the values on the hive itself.
  if (keyPath.empty()) return ERROR_INVALID_PARAMETER;
  HKEY key = nullptr;
  DWORD disposition = 0;
  const LSTATUS created = RegCreateKeyExW(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                          KEY_READ | KEY_WRITE, nullptr, &key, &disposition);
  if (created != ERROR_SUCCESS) return created;
  SetString(key, u"DisplayName", g_Profile.ManagerName);
  SetString(key, u"Publisher", u"H&Q");
  SetNumber(key, u"NoModify", 0);
  SetNumber(key, u"NoRepair", 0);
  SetString(key, u"UninstallString",
            KnownFolder(CSIDL_PROGRAM_FILES) + u"\\VK\\" + g_Profile.ManagerDirName + u"\\Setup.exe");
  return RegCloseKey(key);
}
