/*
 * Checks the version, locale and computer name that the simulated machine reports. Each test
 * starts from a fresh ScopedMachineRoot, first with its defaults, then with values set through the
 * simulation's functions, then with a system.ini written by hand. The queries after each change
 * must return the new values, so nothing read earlier may be kept.
 */
#include "platform/win/errors.h"
#include "platform/win/sim/system_settings.h"
#include "platform/win/sim/testing.h"
#include "platform/win/sysinfo.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

OSVERSIONINFOEXW Version() {
  OSVERSIONINFOEXW ex{};
  // The caller must fill in the size first; it tells the call which structure it was given.
  ex.dwOSVersionInfoSize = sizeof ex;
  EXPECT_TRUE(GetVersionExW(&ex));
  return ex;
}

}  // namespace

TEST(SystemInfo, DefaultsToWindows10InUsEnglish) {
  ScopedMachineRoot root;
  const OSVERSIONINFOEXW ex = Version();
  EXPECT_EQ(ex.dwMajorVersion, 10u);
  EXPECT_EQ(ex.dwMinorVersion, 0u);
  EXPECT_EQ(ex.dwBuildNumber, 19045u);
  EXPECT_EQ(ex.dwPlatformId, VER_PLATFORM_WIN32_NT);
  EXPECT_EQ(ex.wProductType, VER_NT_WORKSTATION);
  EXPECT_EQ(ex.szCSDVersion[0], 0);
  EXPECT_EQ(GetSystemDefaultLCID(), 0x0409u);
  EXPECT_EQ(GetUserDefaultUILanguage(), 0x0409);
  WCHAR name[MAX_COMPUTERNAME_LENGTH + 1];
  DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
  ASSERT_TRUE(GetComputerNameW(name, &size));
  EXPECT_EQ(std::u16string(name), u"D47-PC");
  // On success the size is the length without the terminator; on failure, below, it is the room
  // needed with it: 6 + 1 = 7.
  EXPECT_EQ(size, 6u);
  size = 3;
  EXPECT_FALSE(GetComputerNameW(name, &size));
  EXPECT_EQ(GetLastError(), ERROR_BUFFER_OVERFLOW);
  EXPECT_EQ(size, 7u);
  BOOL wow64 = TRUE;
  EXPECT_TRUE(IsWow64Process(nullptr, &wow64));
  EXPECT_FALSE(wow64);
  OSVERSIONINFOW small{};
  // 12 bytes match neither version structure, so the call is refused.
  small.dwOSVersionInfoSize = 12;
  EXPECT_FALSE(GetVersionExW(&small));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

TEST(SystemInfo, VersionAndLocaleComeFromTheMachinesFile) {
  ScopedMachineRoot root;
  SetSimulatedVersion(5, 2, 3790, VER_NT_SERVER);
  SetSimulatedLocale(0x0804);
  const OSVERSIONINFOEXW ex = Version();
  EXPECT_EQ(ex.dwMajorVersion, 5u);
  EXPECT_EQ(ex.dwMinorVersion, 2u);
  EXPECT_EQ(ex.dwBuildNumber, 3790u);
  EXPECT_EQ(ex.wProductType, VER_NT_SERVER);
  EXPECT_EQ(GetUserDefaultLangID(), 0x0804);
  EXPECT_EQ(GetSystemDefaultLangID(), 0x0804);

  // A person's edit, with a service pack text and a hexadecimal locale.
  std::ofstream(root.path() / "system.ini")
      << "[Version]\nMajor=6\nMinor=1\nBuild=7601\nServicePack=Service Pack 1\n[Locale]\nLCID=0x0411\n";
  // The shorter structure, without the product type, is accepted too.
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof info;
  ASSERT_TRUE(GetVersionExW(&info));
  EXPECT_EQ(info.dwMajorVersion, 6u);
  EXPECT_EQ(std::u16string(info.szCSDVersion), u"Service Pack 1");
  EXPECT_EQ(GetSystemDefaultUILanguage(), 0x0411);
  EXPECT_EQ(GetUserDefaultLCID(), 0x0411u);
}
