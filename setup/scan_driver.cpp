/*
 * Finds, installs and removes the scanner's driver through the Windows setup API.
 * PrepareDriverInfo comes first: it writes the INF and installer paths, opens ScanDeviceSet and
 * reads a driver record into ScanDriverDetail, and FindScanner and ChosenHardwareId work from
 * those fields. InstallScanDriver does its main work in AddLocalDriver, which tries the INF and
 * then falls back to the installer program; UninstallScanDriver does it in RemoveLocalDriver. The
 * presence check and both of these steps release the device set before they return.
 */
#include "setup/scan_driver.h"

#include <cstddef>
#include <cstring>

#include "platform/devices/cfgmgr32.h"
#include "platform/devices/newdev.h"
#include "platform/win/errors.h"
#include "platform/win/files.h"
#include "platform/win/format.h"
#include "platform/win/process/process.h"
#include "platform/win/sync.h"
#include "platform/win/handles.h"
#include "setup/device_ids.h"
#include "setup/driver_progress.h"
#include "setup/install_texts.h"
#include "setup/model_profile.h"
#include "setup/usb_ids.h"

namespace {

// The set spans all setup classes because a scanner that has no driver yet has no class either and
// would be missing from a set limited to the INF's class.
constexpr DWORD kPresentAllClassesProfile = DIGCF_PRESENT | DIGCF_ALLCLASSES | DIGCF_PROFILE;
// The hardware ids start at this offset and run on to the end of the record, past the declared
// size of the structure.
constexpr DWORD kDetailIdsOffset = offsetof(SP_DRVINFO_DETAIL_DATA_W, HardwareID);

// Holds the driver list of a set until it goes.
struct DriverListHolder {
  // Not owned: the destructor frees only the driver list, so the set must still be open when the
  // holder goes.
  HDEVINFO set;
  ~DriverListHolder() { SetupDiDestroyDriverInfoList(set, nullptr, SPDIT_CLASSDRIVER); }
};

// The detail record of one driver at the size the list reports.
bool ReadDetail(HDEVINFO set, SP_DRVINFO_DATA_W& driver, std::vector<BYTE>& detail) {
  DWORD needed = 0;
  // The call without a buffer is expected to fail with ERROR_INSUFFICIENT_BUFFER and report the
  // size; any other outcome counts as a failure.
  if (SetupDiGetDriverInfoDetailW(set, nullptr, &driver, nullptr, 0, &needed) ||
      GetLastError() != ERROR_INSUFFICIENT_BUFFER || needed < sizeof(SP_DRVINFO_DETAIL_DATA_W)) {
    return false;
  }
  std::vector<BYTE> record(needed, 0);
  // cbSize names the fixed structure, not the longer record with its ids; the call refuses another
  // value.
  reinterpret_cast<SP_DRVINFO_DETAIL_DATA_W*>(record.data())->cbSize = sizeof(SP_DRVINFO_DETAIL_DATA_W);
  if (!SetupDiGetDriverInfoDetailW(set, nullptr, &driver, reinterpret_cast<SP_DRVINFO_DETAIL_DATA_W*>(record.data()),
                                   needed, nullptr)) {
    return false;
  }
  detail = std::move(record);
  return true;
}

// 0 when the folders can be told, else the error of the call that failed.
DWORD CheckFolders(CDriver& driver) {
  WCHAR source[MAX_PATH] = {}, target[MAX_PATH] = {};
  return driver.GetInstallDirs(source, target);
}

}  // namespace

DWORD CScanDriver::PrepareDriverInfo(int) {
  // What an earlier call left goes first, so that a failure below does not leave the old device
  // set or record in use.
  ScanDeviceSet.reset();
  ScanDriverDetail.clear();
  WCHAR source[MAX_PATH] = {}, target[MAX_PATH] = {};
  if (GetInstallDirs(source, target) != 0) return 0;
  if (FAILED(StringCchPrintfW(ScanInfPath, MAX_PATH, u"%s\\print\\%s", source, u"D4710LW_PrinterINF.INF")) ||
      FAILED(StringCchPrintfW(ScanInstallerPath, MAX_PATH, u"%s\\%s\\%s", source, u"print\\pc\\amd64",
                              u"ScanInstall.exe"))) {
    return 0;
  }
  if (!SetupDiGetINFClassW(ScanInfPath, &InfClassGuid, InfClassName, MAX_PATH, nullptr)) return 0;
  ScanDeviceSet.reset(SetupDiGetClassDevsW(&InfClassGuid, nullptr, nullptr, kPresentAllClassesProfile));
  if (!ScanDeviceSet.Valid()) return 0;
  SP_DEVINSTALL_PARAMS_W params{};
  params.cbSize = sizeof params;
  if (!SetupDiGetDeviceInstallParamsW(ScanDeviceSet.get(), nullptr, &params)) return 0;
  // With DI_ENUMSINGLEINF the DriverPath is read as one INF file instead of a folder to search;
  // the second flag lets in drivers the INF excludes from selection. Both must be set before the
  // list is built.
  params.Flags = DI_ENUMSINGLEINF;
  params.FlagsEx = DI_FLAGSEX_ALLOWEXCLUDEDDRVS;
  std::memcpy(params.DriverPath, ScanInfPath, sizeof ScanInfPath);
  if (!SetupDiSetDeviceInstallParamsW(ScanDeviceSet.get(), nullptr, &params)) return 0;
  // Stands before the build so that each later return destroys the list while the set is still
  // open.
  DriverListHolder list{ScanDeviceSet.get()};
  if (!SetupDiBuildDriverInfoList(ScanDeviceSet.get(), nullptr, SPDIT_CLASSDRIVER)) return 0;
  SP_DRVINFO_DATA_W driver{};
  driver.cbSize = sizeof driver;
  for (DWORD index = 0; SetupDiEnumDriverInfoW(ScanDeviceSet.get(), nullptr, SPDIT_CLASSDRIVER, index, &driver);
       ++index) {
    // Each pass replaces the record, and the loop stops at the matching description so that its
    // record is the one kept.
    if (!ReadDetail(ScanDeviceSet.get(), driver, ScanDriverDetail)) return 0;
    const auto* detail = reinterpret_cast<const SP_DRVINFO_DETAIL_DATA_W*>(ScanDriverDetail.data());
    if (std::u16string_view(detail->DrvDescription) == kScannerDriverDescription) break;
  }
  return 1;
}

std::u16string CScanDriver::ChosenHardwareId() const {
  // A record no longer than the offset has no ids, which also covers the empty vector of a failed
  // preparation.
  if (ScanDriverDetail.size() <= kDetailIdsOffset) return {};
  const auto* ids = reinterpret_cast<const WCHAR*>(ScanDriverDetail.data() + kDetailIdsOffset);
  const size_t units = (ScanDriverDetail.size() - kDetailIdsOffset) / sizeof(WCHAR);
  return std::u16string(ids, std::u16string_view(ids, units).find(u'\0'));
}

bool CScanDriver::FindScanner(SP_DEVINFO_DATA& found) {
  // No hardware id for the profile's product means nothing to look for, so the answer is false;
  // found is written only on a match.
  const std::u16string wanted = ScannerHardwareIdFor(g_Profile.ProductIdText);
  if (!ScanDeviceSet.Valid() || wanted.empty()) return false;
  return FindDevice(ScanDeviceSet.get(), [&](SP_DEVINFO_DATA& device, const std::u16string& id) {
    if (id != wanted) return false;
    found = device;
    return true;
  });
}

DWORD CScanDriver::IsScannerPresent() {
  // The result can be ignored: without a valid device set FindScanner answers false.
  PrepareDriverInfo(0);
  PumpWait(500);
  SP_DEVINFO_DATA device{};
  const bool present = FindScanner(device);
  ScanDeviceSet.reset();
  return present ? 1 : 0;
}

DWORD CScanDriver::InstallScanDriver(int) {
  if (CheckOsVersion() != 0) return kVersionNotSupported;
  // An error here returns at once, so the progress stays short of 100 and the status lines keep
  // their text.
  if (const DWORD result = AddLocalDriver()) return result;
  AddLocalPrinter();
  ShowProgress(*this, 100);
  PumpWait(500);
  const DWORD result = CheckFolders(*this);
  ClearStatusLines(*this);
  return result;
}

DWORD CScanDriver::AddLocalDriver() {
  ShowStatus(*this, IT_inssoft);
  if (DetailStatic1) DetailStatic1->SetWindowTextW(u"");
  if (DetailStatic2) DetailStatic2->SetWindowTextW(u"");
  ShowProgress(*this, 15);
  PumpWait(500);
  PrepareDriverInfo(0);
  ShowProgress(*this, 30);
  PumpWait(500);
  SP_DEVINFO_DATA device{};
  const bool found = FindScanner(device);
  if (!found) {
    ScanDeviceSet.reset();
    return kDeviceNotFound;
  }
  ULONG status = 0, problem = 0;
  // A status that cannot be read counts as a scanner that does not work.
  if (CM_Get_DevNode_Status(&status, &problem, device.DevInst, 0) == CR_SUCCESS && problem == 0) {
    ScanDeviceSet.reset();
    return 0;
  }
  ScanDeviceSet.reset();
  // Without the INF neither way of installing is tried.
  if (GetFileAttributesW(ScanInfPath) == INVALID_FILE_ATTRIBUTES) return GetLastError();
  const std::u16string hardwareId = ChosenHardwareId();
  BOOL reboot = FALSE;
  // INSTALLFLAG_FORCE puts this driver in even where Windows ranks the present one higher. An
  // empty id or a failed update leads on to the installer program below.
  if (!hardwareId.empty() &&
      UpdateDriverForPlugAndPlayDevicesW(nullptr, hardwareId.c_str(), ScanInfPath, INSTALLFLAG_FORCE, &reboot)) {
    return 0;
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into its command line, so it gets a copy of its own and not the
  // member.
  std::u16string commandLine(ScanInstallerPath);
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    return GetLastError();
  }
  // Waits without a limit and does not read the exit code, so 0 says that the installer ran, not
  // that it succeeded.
  WaitForSingleObject(process.hProcess, INFINITE);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return 0;
}

DWORD CScanDriver::AddLocalPrinter() { return CopyDriverFiles(0); }

DWORD CScanDriver::CopyDriverFiles(int) {
  ShowStatus(*this, IT_copyfile);
  ShowProgress(*this, 32);
  PumpWait(500);
  return 0;
}

DWORD CScanDriver::UninstallScanDriver(int) {
  // The device set opened here is the one RemoveLocalDriver searches and then releases.
  PrepareDriverInfo(0);
  DeletePrinters();
  // A scanner that is still there is the step's failure, whatever the
  // folders say.
  const DWORD removal = RemoveLocalDriver();
  ShowProgress(*this, 100);
  PumpWait(500);
  const DWORD folders = CheckFolders(*this);
  ClearStatusLines(*this);
  return removal != 0 ? removal : folders;
}

DWORD CScanDriver::DeletePrinters() {
  ShowStatus(*this, IT_revsoft);
  ShowProgress(*this, 10);
  PumpWait(500);
  CheckFolders(*this);
  return 0;
}

DWORD CScanDriver::RemoveLocalDriver() {
  ShowStatus(*this, IT_delsoft);
  PumpWait(500);
  SP_DEVINFO_DATA device{};
  DWORD result = 0;
  // A scanner that is not attached is no error: the result stays 0. The removal needs the set
  // open, and its error is read before the release can change it.
  if (FindScanner(device) && !SetupDiRemoveDevice(ScanDeviceSet.get(), &device)) result = GetLastError();
  ScanDeviceSet.reset();
  return result;
}
