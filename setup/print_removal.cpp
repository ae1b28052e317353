// Removing the model's printers, print drivers, driver files and packages,
// and the driver manager when no printer of the model is left.
#include <algorithm>

#include "platform/devices/cfgmgr32.h"
#include "platform/devices/setupapi.h"
#include "platform/holders/device_info_holder.h"
#include "platform/spooler/winspool.h"
#include "platform/ui/messages.h"
#include "platform/ui/top_windows.h"
#include "platform/win/errors.h"
#include "platform/win/files.h"
#include "platform/win/folders.h"
#include "platform/win/format.h"
#include "platform/win/handles.h"
#include "platform/win/process/process.h"
#include "platform/win/profile.h"
#include "platform/win/strings.h"
#include "platform/win/sync.h"
#include "setup/command_line.h"
#include "setup/device_ids.h"
#include "setup/device_tree_update.h"
#include "setup/driver_progress.h"
#include "setup/install_paths.h"
#include "setup/install_texts.h"
#include "setup/print_driver.h"
#include "setup/printer_list.h"
#include "setup/usb_ids.h"
#include "setup/wmi_query.h"

namespace {

// With DIGCF_ALLCLASSES the set is not limited to one setup class, so the choice of the device
// rests on the id comparison in RemoveLocalDriver.
constexpr DWORD kPresentAllClassesProfile = DIGCF_PRESENT | DIGCF_ALLCLASSES | DIGCF_PROFILE;
// Setting these replaces the read-only attribute, with which DeleteFileW would refuse the
// shortcut.
constexpr DWORD kNormalAndSystem = FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_SYSTEM;
constexpr DWORD kStringsValueChars = 520;
// The %s takes the environment name. The closing backslash lets the driver name be appended
// directly.
constexpr char16_t kVersion3Key[] = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\%s\\Drivers\\Version-3\\";

// PrepareDriverInfo treats 8 and 11 as x64 and 9 and 12 as IA64; the remaining codes from 1 to 12
// count as x86.
bool Is64BitCode(BYTE code) { return code == 8 || code == 9 || code == 11 || code == 12; }

// An empty list contains nothing, so the answer is then false.
bool ListedNoCase(const WideList& names, const std::u16string& name) {
  return std::any_of(names.begin(), names.end(), [&](const std::u16string& n) { return EqualsNoCase(n, name); });
}

// Whether a printer of the machine uses one of the drivers: 0 and the
// answer, or the error of the printer list.
DWORD PrinterUses(const WideList& drivers, bool& used) {
  std::vector<InstalledPrinter> printers;
  const DWORD error = ListPrinters(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, printers);
  // The answer is filled in even when the list failed, so it means something only with a return of
  // 0. Callers look at the error first.
  used = std::any_of(printers.begin(), printers.end(),
                     [&](const InstalledPrinter& p) { return ListedNoCase(drivers, p.driver); });
  return error;
}

bool Exists(const std::u16string& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The longest beginning that every driver name of the model shares.
std::u16string SharedPrefix(const WideList& names) {
  if (names.empty()) return {};
  // Starts with the whole first name and cuts it at the first difference from each other one: "ABC
  // 10" and "ABC 12" leave "ABC 1". Names without a common beginning leave an empty text, which
  // RemoveDriverManager has to handle.
  std::u16string prefix = names[0];
  for (const std::u16string& name : names) {
    size_t same = 0;
    while (same < prefix.size() && same < name.size() && prefix[same] == name[same]) ++same;
    prefix.resize(same);
  }
  return prefix;
}

// n of "OEM<n>.INF" in any case; nothing for another name.
std::optional<unsigned> OemNumber(std::u16string_view name) {
  // "OEM" and ".INF" take 7 characters, so 8 is the shortest name with a digit in it.
  if (name.size() < 8 || !EqualsNoCase(name.substr(0, 3), u"OEM") || !EqualsNoCase(name.substr(name.size() - 4), u".INF")) {
    return std::nullopt;
  }
  unsigned n = 0;
  // Taking 7 off the length leaves the middle part: OEM12.INF has 9 characters, so the 2
  // characters "12" are read.
  for (char16_t c : name.substr(3, name.size() - 7)) {
    // The limit is tested before the multiplication. The largest n that passes is 99999999, which
    // can grow to 999999999 and still fits 32 bits; a tenth significant digit is refused instead
    // of overflowing.
    if (c < u'0' || c > u'9' || n > 99999999) return std::nullopt;
    n = n * 10 + static_cast<unsigned>(c - u'0');
  }
  return n;
}

// Every OEM<n>.INF of the folder, whatever n.
std::vector<unsigned> OemInfNumbers(const std::u16string& infFolder) {
  std::vector<unsigned> numbers;
  WIN32_FIND_DATAW found{};
  const HANDLE find = FindFirstFileW((infFolder + u"\\OEM*.INF").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return numbers;
  do {
    // The wildcard also lets in names such as OEMSETUP.INF, which OemNumber sorts out.
    if (const auto n = OemNumber(found.cFileName)) numbers.push_back(*n);
  } while (FindNextFileW(find, &found));
  FindClose(find);
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

std::u16string Decimal(unsigned n) { return Utf8ToUtf16(std::to_string(n)); }

void RepaintNotificationArea() {
  // Each window is looked up inside the one found before. The null checks matter because
  // FindWindowExW with a null parent would search the desktop's windows instead.
  const HWND tray = FindWindowW(u"Shell_TrayWnd", nullptr);
  const HWND notify = tray ? FindWindowExW(tray, nullptr, u"TrayNotifyWnd", nullptr) : nullptr;
  const HWND pager = notify ? FindWindowExW(notify, nullptr, u"SysPager", nullptr) : nullptr;
  const HWND toolbar = pager ? FindWindowExW(pager, nullptr, u"ToolBarWindow32", nullptr) : nullptr;
  if (!toolbar) return;
  SendMessageW(toolbar, WM_PAINT, 0, 0);
  RECT rect{};
  if (GetWindowRect(toolbar, &rect)) InvalidateRect(toolbar, &rect, FALSE);
}


// The status lines shown while a build is removed: one for the driver step, one for the file step.
struct BuildTexts {
  int driver;
  int files;
};
constexpr BuildTexts kLocalTexts{IT_delpdrv, IT_delpfile};
constexpr BuildTexts kNetTexts{IT_delnetdrv, IT_delnetfile};

}  // namespace

// DeleteFileW refuses a read-only file, so the attributes are reset first. DeleteFileW has to stay
// the last call here, because DeleteNoted reads GetLastError right after the return.
void CPrintDriver::ForceDeleteFile(LPCWSTR path) {
  SetFileAttributesW(path, FILE_ATTRIBUTE_NORMAL);
  DeleteFileW(path);
}

// Sets the state the removal steps work from: the build's file set, the settings file name, the
// tool folder and the spooler's environment name. It has to run before RemoveSpoolerDrivers, which
// passes DriverEnvironment on. Returns 0 only when the install folders are not found, in which
// case the earlier state stays.
DWORD CPrintDriver::PrepareDriverInfo(int build) {
  WCHAR source[MAX_PATH] = {}, target[MAX_PATH] = {};
  if (GetInstallDirs(source, target) != 0) return 0;
  DetectPlatform();
  // Emptied first, so a platform code outside 1 to 12 does not keep the environment of an earlier
  // call.
  DriverEnvironment[0] = 0;
  if (PlatformCode < 1 || PlatformCode > 12) return 1;
  BuildFiles = build == kLocalBuild ? g_Profile.UsbFileSet : g_Profile.NetFileSet;
  CopyTerminated(std::u16string_view(build == kLocalBuild ? g_Profile.UsbFileSet.SettingsFile : u"D4710LWN_SMD.DAT"),
                 SettingsFileName, kSettingsFileNameChars);
  // A local build on a 32-bit system leaves InstallTextFile as it was; DeleteDriverFiles skips it
  // when it is empty.
  if (build != kLocalBuild || Is64BitCode(PlatformCode)) InstallTextFile = g_Profile.InstallTextFile;
  const bool ia64 = PlatformCode == 9 || PlatformCode == 12;
  CopyTerminated(std::u16string_view(ia64 ? u"" : u"print\\file"), ToolFolder, MAX_PATH);
  const char16_t* environment = ia64 ? u"Windows IA64"
                                : (PlatformCode == 8 || PlatformCode == 11) ? u"Windows x64"
                                                                            : u"Windows NT x86";
  CopyTerminated(std::u16string_view(environment), DriverEnvironment, MAX_PATH);
  return 1;
}

// The spooler keeps driver files loaded while it runs. Stopping it lets go of them, and it has to
// be running again before the drivers can be deleted through it.
void CPrintDriver::RestartSpooler() {
  ShowProgress(*this, 33);
  ShowStatus(*this, IT_restarting);
  PumpWait(1000);
  StopServiceAndWait(u"Spooler");
  PumpWait(3000);
  StartServiceAndWait(u"Spooler");
  PumpWait(3000);
}

// Files are deleted only after the driver is gone without an error, so a driver still in use keeps
// its files. The result of RemoveDriverManager is not read and does not change the outcome.
DWORD CPrintDriver::RemoveBuildDriver(int build) {
  Removal = {};
  const BuildTexts& texts = build == kLocalBuild ? kLocalTexts : kNetTexts;
  ShowProgress(*this, 66);
  ShowStatus(*this, texts.driver);
  DWORD result = build == kLocalBuild ? RemoveLocalDriver() : RemoveNetDriver();
  if (result == 0) {
    ShowStatus(*this, texts.files);
    result = DeleteDriverFiles(build);
    RemoveDriverManager();
  }
  // A file that stayed counts as a failure only if nothing at all was removed. With one file
  // deleted and one locked the result is 0; with only the locked one it is that file's error. If
  // there was nothing to remove, left is 0 as well.
  if (result == 0 && !Removal.removed) result = Removal.left;
  return result;
}

// The local build deletes its printers first and goes on only if none is left. The net build
// deletes no printers, so a net driver that a printer still uses ends in
// ERROR_PRINTER_DRIVER_IN_USE from RemoveSpoolerDrivers.
DWORD CPrintDriver::UninstallPrintDriver(int build) {
  KillRunningPrograms();
  PrepareDriverInfo(build);
  ReadLanguageSetting();
  DWORD result = 0;
  if (build == kLocalBuild) {
    ShowStatus(*this, IT_delpsoft);
    result = DeletePrinters();
    if (result == 0) {
      RestartSpooler();
      result = RemoveBuildDriver(build);
      ReenumerateDeviceTree();
      ShowProgress(*this, 100);
      PumpWait(3000);
    }
  } else {
    ShowStatus(*this, IT_delnetsoft);
    RestartSpooler();
    result = RemoveBuildDriver(build);
    ShowProgress(*this, 100);
  }
  ClearStatusLines(*this);
  return result;
}

// A printer list that cannot be read counts as "in use", so the roll-back then leaves the driver
// alone.
bool CPrintDriver::DriversUnused(int build) {
  const WideList& names = build == kLocalBuild ? g_Profile.LocalDriverNames : g_Profile.NetDriverNames;
  bool used = false;
  return PrinterUses(names, used) == 0 && !used;
}

// Undoes an installation without touching what was there before it. It relies on the names
// RememberPrinters took: with an empty list, each printer that uses the build's drivers counts as
// new and is deleted.
DWORD CPrintDriver::RollBackPrintDriver(int build) {
  KillRunningPrograms();
  PrepareDriverInfo(build);
  ReadLanguageSetting();
  const WideList& names = build == kLocalBuild ? g_Profile.LocalDriverNames : g_Profile.NetDriverNames;
  std::vector<InstalledPrinter> printers;
  DWORD result = ListPrinters(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, printers);
  for (const InstalledPrinter& printer : printers) {
    // If the list could not be read, no printer is deleted, and the error skips the driver removal
    // below and is returned.
    if (result != 0 || !ListedNoCase(names, printer.driver) ||
        ListedNoCase(PrintersBeforeInstall, printer.name)) {
      continue;
    }
    DeletePrinterByPrintUi(printer.name);
    PumpWait(1000);
  }
  // A printer from before the installation may still use the driver. The driver then stays, and
  // the result is still 0.
  if (result == 0 && DriversUnused(build)) {
    RestartSpooler();
    result = RemoveBuildDriver(build);
    if (build == kLocalBuild) ReenumerateDeviceTree();
  }
  ShowProgress(*this, 100);
  ClearStatusLines(*this);
  return result;
}

DWORD CPrintDriver::DeletePrinters() {
  std::vector<InstalledPrinter> printers;
  if (const DWORD error = ListPrinters(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, printers)) return error;
  for (const InstalledPrinter& printer : printers) {
    if (!ListedNoCase(g_Profile.AllDriverNames, printer.driver)) continue;
    DeletePrinterByPrintUi(printer.name);
    PumpWait(1000);
  }
  // A printer that could not be deleted keeps its driver: the removal
  // stops here.
  bool left = false;
  // The printers are listed anew, because DeletePrinterByPrintUi does not tell whether it
  // succeeded.
  if (const DWORD error = PrinterUses(g_Profile.AllDriverNames, left)) return error;
  return left ? ERROR_PRINTER_DRIVER_IN_USE : 0;
}

// Starts the command hidden and waits for its end, so that the next look at the printer list sees
// the outcome. If the process cannot be started the method just returns, and the printer still
// being listed is the only sign of it.
void CPrintDriver::DeletePrinterByPrintUi(const std::u16string& name) {
  std::u16string command = DeletePrinterCommand(name);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into its command line, so it gets the string's own buffer and not a
  // constant text.
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                      &process)) {
    return;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  // Both handles belong to the caller, the thread's too, although only the process was waited for.
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
}

// Goes through all the names even when one fails. The result is the error of the last one that
// failed, or 0 if each driver was removed or was not installed.
DWORD CPrintDriver::RemoveSpoolerDrivers(const WideList& names) {
  DWORD result = 0;
  for (const std::u16string& name : names) {
    // An empty name would make the key the one that holds every driver.
    if (name.empty()) continue;
    std::u16string driver(name);
    // The spooler takes the name as a writable text, hence the copy. If it deletes the driver, the
    // registry is not touched.
    if (DeletePrinterDriverW(nullptr, DriverEnvironment, driver.data())) {
      Removal.removed = true;
      continue;
    }
    // The key goes in the spooler's place only when no printer uses the
    // driver, or could be using it for all the printer list tells.
    bool used = false;
    if (const DWORD error = PrinterUses({name}, used)) {
      result = error;
      continue;
    }
    if (used) {
      result = ERROR_PRINTER_DRIVER_IN_USE;
      continue;
    }
    WCHAR key[MAX_PATH] = {};
    StringCchPrintfW(key, MAX_PATH, kVersion3Key, Is64BitCode(PlatformCode) ? u"Windows x64" : u"Windows NT x86");
    const std::u16string keyPath = std::u16string(key) + name;
    SetRegistryTreeSecurity(keyPath);
    // SHDeleteKeyW takes the subkeys along, where RegDeleteKeyW would fail on a key that has some.
    const LSTATUS deleted = SHDeleteKeyW(HKEY_LOCAL_MACHINE, keyPath.c_str());
    // No key: the driver was not installed, nothing is left of it.
    if (deleted == ERROR_SUCCESS) Removal.removed = true;
    if (deleted != ERROR_SUCCESS && deleted != ERROR_FILE_NOT_FOUND) result = static_cast<DWORD>(deleted);
  }
  PumpWait(3000);
  RepaintNotificationArea();
  return result;
}

// Deletes a file and notes the outcome in Removal, which RemoveBuildDriver reads at the end. A
// file that is not there changes nothing; of several files that stay, the first error is kept.
void CPrintDriver::DeleteNoted(const std::u16string& path) {
  if (!Exists(path)) return;
  ForceDeleteFile(path.c_str());
  // Read at once, because the Exists call below can set another error.
  const DWORD error = GetLastError();
  if (!Exists(path)) {
    Removal.removed = true;
  } else if (Removal.left == 0) {
    // The file can still be there although no error was set. ERROR_ACCESS_DENIED then stands in,
    // since a 0 in left would mean that nothing stayed.
    Removal.left = error != 0 ? error : static_cast<DWORD>(ERROR_ACCESS_DENIED);
  }
}

// After the spooler's drivers the USB device entry goes too. Without install folders, a readable
// INF or a fitting device there is nothing more to do and the result is 0.
DWORD CPrintDriver::RemoveLocalDriver() {
  if (const DWORD error = RemoveSpoolerDrivers(g_Profile.LocalDriverNames)) return error;
  WCHAR source[MAX_PATH] = {}, target[MAX_PATH] = {};
  if (GetInstallDirs(source, target) != 0) return 0;
  const std::u16string inf = std::u16string(source) + u"\\print\\" + g_Profile.InfName;
  GUID classGuid{};
  WCHAR className[MAX_PATH] = {};
  if (!SetupDiGetINFClassW(inf.c_str(), &classGuid, className, MAX_PATH, nullptr)) return 0;
  const std::u16string pattern = UsbRevisionPattern(g_Profile.ProductIdText);
  DeviceInfoHolder set(SetupDiGetClassDevsW(&classGuid, nullptr, nullptr, kPresentAllClassesProfile));
  if (!set.Valid() || pattern.empty()) return 0;
  DWORD result = 0;
  // The pattern also fits the composite device itself and its scanner
  // interface; the scan driver stays installed, so neither is removed.
  const std::u16string scanner = ScannerHardwareIdFor(g_Profile.ProductIdText);
  FindDevice(set.get(), [&](SP_DEVINFO_DATA& device, const std::u16string& id) {
    // Only ids that begin with the pattern and go on after it are taken, as the id equal to the
    // pattern is the composite device.
    if (id.compare(0, pattern.size(), pattern) != 0 || id == pattern || id == scanner) return false;
    if (!SetupDiRemoveDevice(set.get(), &device)) result = GetLastError();
    return true;
  });
  return result;
}

DWORD CPrintDriver::RemoveNetDriver() { return RemoveSpoolerDrivers(g_Profile.NetDriverNames); }

// Deletes from the system folder, the driver folder with its subfolder 3, the model's data folder
// and the INF folder. A return of 0 does not mean that each file went: files that stayed are noted
// in Removal, and only a folder that cannot be found is returned as an error.
DWORD CPrintDriver::DeleteDriverFiles(int build) {
  PrepareDriverInfo(build);
  WCHAR system[MAX_PATH] = {};
  if (GetSystemDirectoryW(system, MAX_PATH) == 0) return GetLastError();
  auto remove = [this](const std::u16string& folder, const std::u16string& file) {
    // An empty name would leave the path of the folder itself.
    if (!file.empty()) DeleteNoted(folder + u"\\" + file);
  };
  remove(system, BuildFiles.Plm);
  WCHAR driverFolder[MAX_PATH] = {};
  DWORD needed = 0;
  // The size is given in bytes, so sizeof is right here, while the folder calls around it count
  // characters.
  if (!GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(driverFolder), sizeof driverFolder,
                                  &needed)) {
    return GetLastError();
  }
  const DriverFileSet& f = BuildFiles;
  const std::vector<std::u16string> texts{f.TextFileCn, f.TextFileEng, f.TextFileRus, f.TextFileFre,
                                          f.TextFileSpa, f.TextFileTur, f.TextFileAra};
  std::vector<std::u16string> driverFiles{f.RenderPlugin, f.UiPlugin, f.ModelGpd, f.DriverIni, f.StdNamesGpd,
                                          f.UnidrvResources, f.UnidrvCore, f.UnidrvUi, f.UnidrvHelp};
  driverFiles.insert(driverFiles.end(), texts.begin(), texts.end());
  // The same files are looked for in the driver folder and in its subfolder 3. DeleteNoted passes
  // over those that are missing.
  for (const std::u16string& folder : {std::u16string(driverFolder), std::u16string(driverFolder) + u"\\3"}) {
    for (const std::u16string& file : driverFiles) remove(folder, file);
  }
  std::vector<std::u16string> dataFiles{u"D4710LW_monitor.EXE", f.SettingsFile};
  dataFiles.insert(dataFiles.end(), texts.begin(), texts.end());
  dataFiles.push_back(InstallTextFile);
  if (build != kLocalBuild) {
    dataFiles.insert(dataFiles.end(), {u"SharpPcap.DLL", u"SnmpSharpNet.DLL", u"D4710LW_SNMP_STATUS.DLL",
                                       u"D4710LW_STATUS.DLL", u"D4710LW_IPFINDER.exe", u"D4710LW_NET_Param.ini"});
  }
  const std::u16string dataFolder = std::u16string(driverFolder) + u"\\VK\\" + g_Profile.DataDirName;
  for (const std::u16string& file : dataFiles) {
    if (file.empty()) continue;
    const std::u16string path = dataFolder + u"\\" + file;
    WIN32_FIND_DATAW found{};
    const HANDLE find = FindFirstFileW(path.c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) continue;
    FindClose(find);
    DeleteNoted(path);
  }
  WCHAR windows[MAX_PATH] = {};
  if (GetWindowsDirectoryW(windows, MAX_PATH) == 0) return GetLastError();
  const std::u16string infFolder = std::u16string(windows) + u"\\INF";
  const std::u16string& printerName = build == kLocalBuild ? g_Profile.LocalPrinterName : g_Profile.NetPrinterName;
  const char16_t* key = build == kLocalBuild ? u"D4710LW_PRINT" : u"D4710LW_NET_PRINT";
  // The files are named OEM and a number by Windows, so the name does not tell whose they are. The
  // printer name in the Strings section decides.
  for (unsigned n : OemInfNumbers(infFolder)) {
    const std::u16string name = u"OEM" + Decimal(n);
    const std::u16string inf = infFolder + u"\\" + name + u".INF";
    WCHAR value[kStringsValueChars + 1] = {};
    // An INF without the key gives "Nothing", which differs from the printer name, so the packages
    // of other devices stay.
    GetPrivateProfileStringW(u"Strings", key, u"Nothing", value, kStringsValueChars, inf.c_str());
    if (printerName.empty() || !EqualsNoCase(value, printerName)) continue;
    SetFileAttributesW(inf.c_str(), FILE_ATTRIBUTE_NORMAL);
    // Below code 7 the INF is simply deleted. From 7 on pnputil removes the whole package: for n =
    // 12 it gets -f -d OEM12.INF, where -f forces the removal even if a device uses it.
    if (PlatformCode < 7) {
      DeleteFileW(inf.c_str());
    } else {
      const std::u16string tool =
          std::u16string(ToolFolder) + (Is64BitCode(PlatformCode) ? u"\\pnputil_x64.exe" : u"\\pnputil_x32.exe");
      RunProgram(tool.c_str(), (u" -f -d " + name + u".INF").c_str(), INFINITE);
    }
    // The package tool's outcome is not read: a package that went counts.
    if (!Exists(inf)) Removal.removed = true;
    // The PNF is the precompiled form of the INF and is of no use without it.
    DeleteNoted(infFolder + u"\\" + name + u".PNF");
  }
  return 0;
}

// Counts the printers whose driver name begins with the prefix shared by the model's names, for
// instance like 'ABC 1%'. If one is left, the manager stays and its uninstall entry is written
// again; otherwise the entry, the shortcut and the group go, in that order.
DWORD CPrintDriver::RemoveDriverManager() {
  const std::u16string pattern = SharedPrefix(g_Profile.AllDriverNames);
  size_t counted = 0;
  // An empty pattern would count every printer of the machine.
  if (!pattern.empty()) {
    const WmiAnswer answer = QueryWmiTexts(
        u"select * from win32_printer where drivername like '" + WqlLiteral(pattern) + u"%'", u"DeviceID");
    // With no sound answer nothing is changed.
    if (FAILED(answer.result)) return static_cast<DWORD>(answer.result);
    counted = std::count_if(answer.values.begin(), answer.values.end(), [](const std::u16string& v) { return !v.empty(); });
  }
  if (counted > 0) return static_cast<DWORD>(WriteUninstallEntry());
  // If the entry cannot be deleted the shortcut stays as well, so the manager can still be started
  // from it.
  if (const LSTATUS deleted = DeleteUninstallEntry(); deleted != ERROR_SUCCESS) return static_cast<DWORD>(deleted);
  const std::u16string group = KnownFolder(CSIDL_COMMON_PROGRAMS) + u"\\D4710LW";
  const std::u16string link = group + u"\\D4710LW Driver Manager.lnk";
  SetFileAttributesW(link.c_str(), kNormalAndSystem);
  if (!DeleteFileW(link.c_str())) {
    const DWORD error = GetLastError();
    // A shortcut or group that is missing already counts as removed.
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) return error;
  }
  // The group goes only when nothing else is in it.
  RemoveDirectoryW(group.c_str());
  return 0;
}

LSTATUS CPrintDriver::DeleteUninstallEntry() {
  const std::u16string& keyPath = IsWow64() ? g_Profile.UninstallKeyWow64 : g_Profile.UninstallKey;
  if (keyPath.empty()) return ERROR_SUCCESS;
  // RegDeleteKeyW does not delete a key with subkeys. WriteUninstallEntry puts only values into
  // this one.
  const LSTATUS deleted = RegDeleteKeyW(HKEY_LOCAL_MACHINE, keyPath.c_str());
  // An entry that is not there is as good as removed.
  return deleted == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : deleted;
}
