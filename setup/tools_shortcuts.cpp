// The tools' shortcuts, the status monitor's language and start, and their
// removal after a network removal.
#include "platform/ui/window.h"
#include "platform/win/files.h"
#include "platform/win/folders.h"
#include "platform/win/process/process.h"
#include "platform/win/profile.h"
#include "setup/install_paths.h"
#include "setup/install_texts.h"
#include "setup/print_driver.h"

namespace {

constexpr char16_t kWlanToolLink[] = u"D4710LW WifiPrep";
constexpr char16_t kMonitorLink[] = u"D4710LW Printer Status Monitor";
constexpr char16_t kNetMonitorProgram[] = u"D4710LW_monitor.EXE";
// Normal and system together: clears read-only before the deletion.
constexpr DWORD kNormalAndSystem = FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_SYSTEM;

// The monitor's link in the startup folder of all users, where DeployMonitor copies it.
std::u16string StartupLink() { return KnownFolder(CSIDL_COMMON_STARTUP) + u"/" + g_Profile.MonitorShortcutName + u".lnk"; }

void WriteToolLanguage() {
  // The number is written as one character, '0' plus the number, so 3 gives "3"; a number above 9
  // would give no digit, hence the test first.
  if (!IsLanguageNumber(InstallLanguage)) return;
  const std::u16string programFiles = KnownFolder(CSIDL_PROGRAM_FILES);
  const std::u16string language(1, static_cast<char16_t>(u'0' + InstallLanguage));
  // No separator is added here between the folder and the profile's ini path, so the two texts
  // must bring it themselves.
  WritePrivateProfileStringW(u"Language", u"monitor", language.c_str(), (programFiles + g_Profile.MonitorDevIni).c_str());
  WritePrivateProfileStringW(u"Language", u"WifiPrep", language.c_str(),
                             (programFiles + g_Profile.WlanToolDevIni).c_str());
}

}  // namespace

void CPrintDriver::CreateWlanToolShortcut() {
  const std::u16string group = GroupFolder();
  CreateDirectoryW(group.c_str(), nullptr);
  const std::u16string target = ToolFolderPath(u"WifiPrep") + u"\\" + g_Profile.WlanToolExe;
  if (!CanOpenForReading(target)) return;
  const std::u16string link = group + u"\\" + kWlanToolLink + u".lnk";
  CreateShortcut(target.c_str(), link.c_str(), kWlanToolLink);
  // Read-only goes on last, once the link is written; a deletion has to take it off again, as
  // DeleteFile refuses read-only files.
  SetFileAttributesW(link.c_str(), FILE_ATTRIBUTE_READONLY);
}

// Both monitors are set up here and differ in the program and in when the startup copy is made.
// CopyFile carries attributes along, so a copy made after SetFileAttributes is read-only as well,
// while one made before it stays writable. The last argument TRUE keeps a startup link that is
// already there.
void CPrintDriver::DeployMonitor(const std::u16string& program, bool copyBeforeReadOnly) {
  const std::u16string group = GroupFolder();
  CreateDirectoryW(group.c_str(), nullptr);
  const std::u16string target = ToolFolderPath(u"monitor") + u"\\" + program;
  if (CanOpenForReading(target)) {
    const std::u16string link = group + u"\\" + g_Profile.MonitorShortcutName + u".lnk";
    CreateShortcut(target.c_str(), link.c_str(), g_Profile.MonitorShortcutName.c_str());
    if (copyBeforeReadOnly) CopyFileW(link.c_str(), StartupLink().c_str(), TRUE);
    SetFileAttributesW(link.c_str(), FILE_ATTRIBUTE_READONLY);
    if (!copyBeforeReadOnly) CopyFileW(link.c_str(), StartupLink().c_str(), TRUE);
  }
  // The language is written before the start, so that a program reading it at start finds the new
  // digit.
  WriteToolLanguage();
  PumpWait(1000);
  ShellExecuteW(nullptr, u"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void CPrintDriver::DeployStatusMonitor() { DeployMonitor(g_Profile.UsbFileSet.MonitorExeCn, false); }

void CPrintDriver::DeployStatusMonitorNet() { DeployMonitor(kNetMonitorProgram, true); }

void CPrintDriver::DeleteMonitorShortcuts() {
  for (bool allUsers : {true, false}) {
    DeleteWithAttributes(GroupFolder(allUsers) + u"\\" + kMonitorLink + u".lnk", kNormalAndSystem);
  }
  // RemoveDirectory takes only an empty folder, so the group stays as long as another link, such
  // as the wireless tool's, is in it.
  RemoveDirectoryW(GroupFolder().c_str());
}

void CPrintDriver::DeleteMonitorFiles() {
  DeleteMonitorShortcuts();
  const std::u16string& program = g_SettingIsChinese ? g_Profile.NetFileSet.MonitorExeCn : g_Profile.NetFileSet.MonitorExe;
  if (program.empty()) return;
  const std::u16string path = DataFile(program);
  WIN32_FIND_DATAW found{};
  const HANDLE find = FindFirstFileW(path.c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return;
  FindClose(find);
  DeleteWithAttributes(path, FILE_ATTRIBUTE_NORMAL);
}

void CPrintDriver::DeleteWlanToolShortcuts() {
  for (bool allUsers : {true, false}) {
    DeleteWithAttributes(GroupFolder(allUsers) + u"\\" + kWlanToolLink + u".lnk", kNormalAndSystem);
  }
  // This is the copy made by DeployMonitor; DeleteMonitorShortcuts leaves it in place, so it goes
  // here.
  DeleteWithAttributes(StartupLink(), kNormalAndSystem);
}
