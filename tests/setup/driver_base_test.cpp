/*
 * Checks what the print and scan drivers share: the message-pumping wait, platform detection,
 * install folders, the language setting, shortcuts and text conversion. Most tests use the
 * DriverBase fixture, which supplies a simulated machine and a virtual clock. They change the
 * machine's version, processor or exports and then ask the driver again. Some of that state is
 * global, so it has to be put back before the next test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/settings_file.h"
#include "platform/ui/messages.h"
#include "platform/ui/sim/testing.h"
#include "platform/win/clock.h"
#include "platform/win/sim/clock.h"
#include "platform/win/errors.h"
#include "platform/win/files.h"
#include "platform/win/sim/machine.h"
#include "platform/win/native_system_info.h"
#include "platform/win/profile.h"
#include "platform/win/shell/sim/shell_sim.h"
#include "platform/win/sim/process_view.h"
#include "platform/win/sim/system_settings.h"
#include "platform/win/sysinfo.h"
#include "platform/win/sim/testing.h"
#include "setup/model_profile.h"
#include "setup/print_driver.h"
#include "setup/scan_driver.h"

namespace {

// Records the tick of each timer call and the number of each message. Timers reach OnTimer without
// passing through WindowProc, so the two lists stay separate.
class Counter : public CWnd {
 public:
  Counter() : CWnd(nullptr, 0, u"", 0) {}
  void OnTimer(UINT_PTR) override { timers.push_back(GetTickCount()); }
  LRESULT WindowProc(UINT message, WPARAM, LPARAM) override {
    messages.push_back(message);
    return 0;
  }
  std::vector<DWORD> timers;
  std::vector<UINT> messages;
};

class DriverBase : public ::testing::Test {
 protected:
  // The body runs before clock_ and root_ are destroyed, so the window state is reset while both
  // still exist.
  ~DriverBase() override {
    ResetUiForTesting();
    SetProcess32BitView(false);
  }
  ScopedMachineRoot root_;
  VirtualClock clock_;
};

TEST_F(DriverBase, PumpWaitDispatchesUntilTheTimeHasPassedAndNeverEarlier) {
  Counter window;
  const DWORD start = GetTickCount();
  EXPECT_EQ(CDriver::PumpWait(0), 1u);
  EXPECT_EQ(GetTickCount(), start);

  window.SetTimer(1, 100);
  PostMessageW(window.GetSafeHwnd(), WM_USER, 0, 0);
  // The timer is due every 100 ms, so a wait of 250 sees it at 100 and 200; the next, at 300,
  // falls outside.
  EXPECT_EQ(CDriver::PumpWait(250), 1u);
  EXPECT_EQ(GetTickCount() - start, 250u);
  EXPECT_EQ(window.messages, std::vector<UINT>{WM_USER});
  EXPECT_EQ(window.timers, (std::vector<DWORD>{start + 100, start + 200}));

  // A quit message taken during the wait is consumed.
  PostQuitMessage(0);
  EXPECT_EQ(CDriver::PumpWait(10), 1u);
  // With the timer gone, only a leftover quit message could make the peek below succeed.
  window.KillTimer(1);
  MSG msg;
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));

  // An end time past the 32-bit tick count returns at once.
  clock_.Advance(0xFFFFFFFFu - GetTickCount() - 5);
  // The tick is now 0xFFFFFFFA, and adding 100 wraps round to 94, which is already behind it.
  const DWORD nearEnd = GetTickCount();
  EXPECT_EQ(CDriver::PumpWait(100), 1u);
  EXPECT_EQ(GetTickCount(), nearEnd);
}

TEST(PlatformCodes, VersionAndProcessorGiveTheCode) {
  constexpr WORD x86 = PROCESSOR_ARCHITECTURE_INTEL, x64 = PROCESSOR_ARCHITECTURE_AMD64,
                 ia64 = PROCESSOR_ARCHITECTURE_IA64, arm = PROCESSOR_ARCHITECTURE_ARM64;
  struct Case {
    DWORD major, minor;
    WORD architecture;
    BYTE expected;
  } cases[] = {
      {4, 0, arm, 1},    {4, 10, x64, 2},   {4, 90, x86, 3},   {4, 1, x86, 0},    {5, 0, arm, 4},
      {5, 2, x86, 5},    {5, 1, x86, 6},    {5, 1, x64, 11},   {5, 2, ia64, 12},  {5, 3, x64, 0},
      {6, 0, x86, 7},    {6, 0, x64, 8},    {6, 0, ia64, 9},   {6, 0, arm, 99},   {6, 1, x86, 10},
      {6, 2, x64, 11},   {6, 2, ia64, 12},  {6, 3, x64, 0},    {10, 0, x86, 10},  {10, 0, x64, 11},
      {10, 0, ia64, 12}, {10, 0, arm, 99},  {10, 1, x64, 0},   {7, 0, x64, 99},   {3, 51, x86, 99},
      {11, 0, x64, 99},
  };
  for (const Case& c : cases) {
    // 99 is the fallback handed in. It comes back for an unlisted major version such as 7.0, and
    // for ARM64 on 6.0 and 10.0. A known major version with an unlisted minor one, such as 6.3,
    // gives 0 instead.
    EXPECT_EQ(PlatformCodeFor(c.major, c.minor, c.architecture, 99), c.expected)
        << c.major << "." << c.minor << " on " << c.architecture;
  }
}

TEST_F(DriverBase, VersionCheckAndDetectionReadTheMachine) {
  CPrintDriver driver;
  EXPECT_EQ(driver.PlatformCode, 0);
  EXPECT_EQ(driver.SettingsFileName[0], 0);
  EXPECT_EQ(driver.StatusStatic, nullptr);
  SetSimulatedVersion(6, 3, 9600);
  // 6.3 passes this check although it has no platform code; 7.0, below, is refused.
  EXPECT_EQ(CDriver::CheckOsVersion(), 0u);
  // A stale code, so that the 0 below shows detection overwrote it.
  driver.PlatformCode = 5;
  driver.DetectPlatform();
  EXPECT_EQ(driver.PlatformCode, 0);
  SetSimulatedVersion(7, 0, 1);
  EXPECT_EQ(CDriver::CheckOsVersion(), kVersionNotSupported);
  driver.DetectPlatform();
  EXPECT_EQ(driver.PlatformCode, 0);
  // The installer is a 32-bit program: only the native query sees x64.
  SetProcess32BitView(true);
  SetSimulatedVersion(10, 0, 19045);
  driver.DetectPlatform();
  EXPECT_EQ(driver.PlatformCode, 11);
  // Without the export, detection sees the processor of the 32-bit view, so 10.0 gives 10 for x86
  // and not 11 for x64.
  HideSystemExport("GetNativeSystemInfo", true);
  driver.DetectPlatform();
  EXPECT_EQ(driver.PlatformCode, 10);
  // The fixture's destructor body does not restore exports, so the test does it.
  HideSystemExport("GetNativeSystemInfo", false);
}

// The answer is true only while three things hold together: the 32-bit view, the IsWow64Process
// export and a 64-bit processor. Each step takes one away.
TEST_F(DriverBase, Wow64FollowsTheProcessViewAndTheExport) {
  EXPECT_FALSE(CDriver::IsWow64());
  SetProcess32BitView(true);
  EXPECT_TRUE(CDriver::IsWow64());
  HideSystemExport("IsWow64Process", true);
  EXPECT_FALSE(CDriver::IsWow64());
  HideSystemExport("IsWow64Process", false);
  SetSimulatedProcessorArchitecture(PROCESSOR_ARCHITECTURE_INTEL);
  EXPECT_FALSE(CDriver::IsWow64());
}

TEST_F(DriverBase, InstallDirsStartFromTheCurrentDirectory) {
  WCHAR source[MAX_PATH], target[MAX_PATH];
  CPrintDriver print;
  CScanDriver scan;
  ASSERT_TRUE(CreateDirectoryW(u"E:\\Setup", nullptr) || MapOrCreateWindowsFolder(u"E:\\Setup"));
  ASSERT_TRUE(SetCurrentDirectoryW(u"E:\\"));
  EXPECT_EQ(print.GetInstallDirs(source, target), 0u);
  // A drive root loses its closing backslash, so that source has the same form as any other
  // folder.
  EXPECT_EQ(std::u16string(source), u"E:");
  EXPECT_EQ(std::u16string(target), u"C:\\Windows\\System32\\spool\\drivers\\x64");
  ASSERT_TRUE(SetCurrentDirectoryW(u"E:\\Setup"));
  EXPECT_EQ(scan.GetInstallDirs(source, target), 0u);
  EXPECT_EQ(std::u16string(source), u"E:\\Setup");
  EXPECT_EQ(std::u16string(target), u"C:\\Windows");
  // A current directory longer than the buffer fails the step.
  std::u16string deep = u"E:\\Setup";
  while (deep.size() < 300) deep += u"\\folder-name-of-some-length";
  ASSERT_TRUE(MapOrCreateWindowsFolder(deep));
  ASSERT_TRUE(SetCurrentDirectoryW(deep.c_str()));
  EXPECT_EQ(print.GetInstallDirs(source, target), ERROR_BUFFER_OVERFLOW);
  // The source is left empty, not cut short.
  EXPECT_EQ(source[0], 0);
}

TEST_F(DriverBase, LanguageSettingSetsTheChineseFlagOnlyForChineseAndEnglish) {
  SetProcess32BitView(true);
  g_Profile = CModelProfile(u"D4710LW");
  CPrintDriver driver;
  // copy writes no terminator, so the name's end relies on a zero already in the buffer after
  // these 15 characters.
  std::u16string(u"D4710LW_SMD.DAT").copy(driver.SettingsFileName, 15);
  ASSERT_TRUE(MapOrCreateWindowsFolder(u"C:\\Program Files (x86)\\VK\\D4710LW"));
  const char16_t* file = u"C:\\Program Files (x86)\\VK\\D4710LW\\D4710LW_SMD.DAT";
  EXPECT_EQ(driver.ReadLanguageSetting(), 0);
  EXPECT_EQ(g_SettingIsChinese, 1);
  struct Case {
    const char16_t* value;
    int language, chinese;
  } cases[] = {{u"3", 3, 1}, {u"2", 2, 0}, {u"5", 5, 0}, {u"1", 1, 1}};
  for (const Case& c : cases) {
    // Values 1 and 3 set the flag, 2 and 5 clear it. The order alternates between set and cleared
    // so that a flag left from the case before would show.
    WritePrivateProfileStringW(SECTION_DRVDRV, KEY_LANGUAGE, c.value, file);
    EXPECT_EQ(driver.ReadLanguageSetting(), c.language);
    EXPECT_EQ(g_SettingIsChinese, c.chinese);
  }
  // A folder name of 200 characters and a file name of 99 exceed MAX_PATH together, and the
  // setting then reads as 0.
  std::u16string(100 - 1, u'x').copy(driver.SettingsFileName, 99);
  g_Profile.DataDirName = std::u16string(200, u'y');
  EXPECT_EQ(driver.ReadLanguageSetting(), 0);
  // The profile is global; later tests must not see the long folder name.
  g_Profile = CModelProfile();
}

TEST_F(DriverBase, ShortcutsReadBackAndAReadOnlyOneIsKept) {
  const char16_t* link = u"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Startup\\Monitor.lnk";
  EXPECT_EQ(CDriver::CreateShortcut(u"C:\\VK\\monitor.exe", link, u"Status Monitor"), S_OK);
  EXPECT_EQ(ReadShellLink(link)->target, u"C:\\VK\\monitor.exe");
  EXPECT_EQ(ReadShellLink(link)->description, u"Status Monitor");
  ASSERT_TRUE(SetFileAttributesW(link, FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(CDriver::CreateShortcut(u"C:\\VK\\other.exe", link, u"Other"), E_ACCESSDENIED);
  EXPECT_EQ(ReadShellLink(link)->target, u"C:\\VK\\monitor.exe");
  // The link is still read-only, so this result shows that the empty target is refused before any
  // write is tried.
  EXPECT_EQ(CDriver::CreateShortcut(u"", link, u"x"), E_INVALIDARG);
}

TEST(WideToAnsi, ConvertsWithinTheDestinationOnly) {
  // The 8 bytes past MAX_PATH are a guard: filled with '#', they show any write beyond the limit.
  char destination[MAX_PATH + 8];
  std::fill(std::begin(destination), std::end(destination), '#');
  CDriver::WideToAnsi(u"D4710LW (192.168.1.20) \u00e9", destination);
  // The result is UTF-8, so the accented letter takes two bytes.
  EXPECT_EQ(std::string(destination), "D4710LW (192.168.1.20) \xc3\xa9");
  const std::u16string longText(300, u'a');
  std::fill(std::begin(destination), std::end(destination), '#');
  CDriver::WideToAnsi(longText.c_str(), destination);
  // Text that does not fit empties the destination; no shortened name is left.
  EXPECT_EQ(destination[0], 0);
  EXPECT_EQ(std::string(destination + MAX_PATH, 8), "########");
}

}  // namespace
