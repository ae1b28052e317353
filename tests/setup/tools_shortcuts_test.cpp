/*
 * Checks how CPrintDriver deploys and removes the Start menu links of the status monitor and the
 * WifiPrep tool. A test lays out the tools' files, or leaves them out, runs the deployment calls
 * and then reads back the links, the dev.ini values and the record of started programs. The links
 * need the tool's file and the language needs InstallLanguage, while the monitor's starts are
 * asked for without either. The paths lead into the fixture's machine root.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/win/files.h"
#include "platform/win/process/sim/machine_programs.h"
#include "platform/win/profile.h"
#include "setup/print_driver.h"
#include "tests/setup/support/driver_machine.h"

namespace {

constexpr char16_t kGroup[] = u"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\D4710LW";
constexpr char16_t kStartupLink[] =
    u"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Startup\\D4710LW Printer Status Monitor.lnk";
constexpr char16_t kManager[] = u"C:\\Program Files (x86)\\VK\\D4710LWDriver";
constexpr char16_t kUserGroup[] =
    u"C:\\Users\\User\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\D4710LW";

using ToolsShortcuts = DriverMachine;

std::u16string GroupLink(const char16_t* name) { return std::u16string(kGroup) + u"\\" + name + u".lnk"; }

bool Exists(const std::u16string& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }
// A missing file answers INVALID_FILE_ATTRIBUTES, which has all bits set, so without the first
// test it would pass as read-only.
bool ReadOnly(const std::u16string& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

// Answers "none" when the file, the section or the key is missing, which keeps that apart from a
// written value. Seven characters fit beside the terminator.
std::u16string Language(const char16_t* tool, const char16_t* key) {
  WCHAR value[8] = {};
  const std::u16string file = std::u16string(kManager) + u"\\" + tool + u"\\dev.ini";
  GetPrivateProfileStringW(u"Language", key, u"none", value, 8, file.c_str());
  return value;
}

void Deploy(CPrintDriver& driver) {
  driver.CreateWlanToolShortcut();
  driver.DeployStatusMonitor();
  driver.DeployStatusMonitorNet();
}

TEST_F(ToolsShortcuts, LinksLanguageAndMonitorAndTheirRemoval) {
  WriteMachineFile(std::u16string(kManager) + u"\\WifiPrep\\D4710LW_WifiPrep.exe", "tool");
  WriteMachineFile(std::u16string(kManager) + u"\\monitor\\D4710LW_monitor.EXE", "monitor");
  InstallLanguage = LANGUAGE_FRENCH;
  CPrintDriver driver;
  Deploy(driver);
  EXPECT_TRUE(ReadOnly(GroupLink(u"D4710LW WifiPrep")));
  EXPECT_TRUE(ReadOnly(GroupLink(u"D4710LW Printer Status Monitor")));
  EXPECT_TRUE(Exists(kStartupLink));
  EXPECT_EQ(Language(u"monitor", u"monitor"), u"4");
  EXPECT_EQ(Language(u"WifiPrep", u"WifiPrep"), u"4");
  // Started twice, one instance stays.
  EXPECT_EQ(Starts().size(), 2u);
  EXPECT_EQ(RunningProcesses().size(), 1u);

  // Again: the read-only links and the log-on copy stay as they were.
  SetFileAttributesW(kStartupLink, FILE_ATTRIBUTE_NORMAL);
  WriteMachineFile(kStartupLink, "the user's own");
  Deploy(driver);
  // "the user's own" is 14 bytes long, so this size shows that the second deployment did not
  // overwrite the link.
  EXPECT_EQ(std::filesystem::file_size(*MapWindowsPath(std::u16string(kStartupLink))), 14u);

  // The same links in the user's own group, read-only, go as well.
  const std::u16string userLinks[] = {std::u16string(kUserGroup) + u"\\D4710LW Printer Status Monitor.lnk",
                                      std::u16string(kUserGroup) + u"\\D4710LW WifiPrep.lnk"};
  for (const std::u16string& link : userLinks) {
    WriteMachineFile(link, "link");
    // DeleteFileW refuses a read-only file, so the removal has to deal with the attribute first.
    SetFileAttributesW(link.c_str(), FILE_ATTRIBUTE_READONLY);
  }
  driver.DeleteMonitorShortcuts();
  driver.DeleteMonitorFiles();
  driver.DeleteWlanToolShortcuts();
  for (const std::u16string& link : userLinks) EXPECT_FALSE(Exists(link)) << Utf16ToUtf8(link);
  EXPECT_FALSE(Exists(GroupLink(u"D4710LW WifiPrep")));
  EXPECT_FALSE(Exists(GroupLink(u"D4710LW Printer Status Monitor")));
  EXPECT_FALSE(Exists(kStartupLink));
  // The group folder itself stays; is_empty would throw if it were gone.
  EXPECT_TRUE(std::filesystem::is_empty(*MapWindowsPath(std::u16string(kGroup))));
}

TEST_F(ToolsShortcuts, WithoutTargetsOrLanguageOnlyTheStartsRemain) {
  for (const char16_t* tool : {u"monitor", u"WifiPrep"}) {
    // Both files get the same key, monitor=9. With InstallLanguage left at LANGUAGE_NONE nothing
    // is written, so monitor still reads 9 and the WifiPrep key reads "none".
    WriteMachineFile(std::u16string(kManager) + u"\\" + tool + u"\\dev.ini", "[Language]\r\nmonitor=9\r\n");
  }
  CPrintDriver driver;
  Deploy(driver);
  EXPECT_FALSE(Exists(GroupLink(u"D4710LW WifiPrep")));
  EXPECT_FALSE(Exists(GroupLink(u"D4710LW Printer Status Monitor")));
  EXPECT_FALSE(Exists(kStartupLink));
  EXPECT_EQ(Language(u"monitor", u"monitor"), u"9");
  EXPECT_EQ(Language(u"WifiPrep", u"WifiPrep"), u"none");
  EXPECT_EQ(Starts().size(), 2u);
}

}  // namespace
