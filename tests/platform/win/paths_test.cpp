/*
 * Checks the translation between Windows paths and host paths under a temporary machine root. Each
 * drive letter is a folder of that root, except Z:, which stands for the host's own root.
 * MapWindowsPath resolves case, dots and the current directory, and refuses paths that would leave
 * their drive; HostPathToWindows goes the other way. ScopedMachineRoot comes first in each test,
 * since the mappings and the current directory depend on it.
 */
#include "platform/win/errors.h"
#include "platform/win/files.h"
#include "platform/win/sim/machine.h"
#include "platform/win/sim/testing.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

TEST(MachineRoot, IsCreatedWithTheStandardFolders) {
  ScopedMachineRoot root;
  EXPECT_EQ(MachineRoot(), root.path());
  for (const char* folder : {"C/Windows/Temp", "C/Windows/System32/spool/drivers/x64/3", "C/Program Files",
                             "C/Program Files (x86)", "C/ProgramData", "C/Users/User/Desktop"})
    EXPECT_TRUE(fs::is_directory(root.path() / folder)) << folder;
}

TEST(PathMapping, MapsDrivesSeparatorsAndDotsOntoTheRoot) {
  ScopedMachineRoot root;
  const fs::path c = root.path() / "C";
  // Dots are resolved as the path is walked: in the third case "." is dropped, VK is entered, left
  // and entered again, which gives VK/D.DAT. Trailing dots and spaces fall off a name, so "name. .
  // " becomes "name".
  struct Case {
    std::u16string windows;
    fs::path host;
  } cases[] = {
      {u"C:\\Windows\\win.ini", c / "Windows/win.ini"},
      {u"c:/windows/WIN.INI", c / "Windows/WIN.INI"},  // existing folder found, new name keeps its case
      {u"C:\\Program Files (x86)\\.\\VK\\..\\VK\\D.DAT", c / "Program Files (x86)/VK/D.DAT"},
      {u"C:\\\\Windows\\\\Temp\\", c / "Windows/Temp"},
      {u"\\\\?\\C:\\Windows", c / "Windows"},
      {u"D:\\data\\x.txt", root.path() / "D/data/x.txt"},
      {u"C:\\Windows\\name. . ", c / "Windows/name"},
      {u"Z:\\tmp\\x", fs::path("/tmp/x")},
      {u"C:\\", c},
  };
  for (const auto& k : cases) {
    const auto mapped = MapWindowsPath(k.windows);
    ASSERT_TRUE(mapped) << std::string(k.windows.begin(), k.windows.end());
    // Compared as text, because several of these files do not exist on disk.
    EXPECT_EQ(mapped->lexically_normal(), k.host.lexically_normal());
  }
  EXPECT_EQ(MapWindowsPath(std::string_view("C:\\Windows")), c / "Windows");
}

TEST(PathMapping, FindsExistingNamesWhateverTheCase) {
  ScopedMachineRoot root;
  fs::create_directories(root.path() / "C/Program Files (x86)/VK/D4710LW");
  std::ofstream(root.path() / "C/Program Files (x86)/VK/D4710LW/D4710LW_SMD.DAT") << "x";
  // The result carries the spelling found on disk, not the one asked for, since host names may be
  // case-sensitive.
  EXPECT_EQ(*MapWindowsPath(u"c:\\PROGRAM FILES (X86)\\vk\\d4710lw\\d4710lw_smd.dat"),
            root.path() / "C/Program Files (x86)/VK/D4710LW/D4710LW_SMD.DAT");
}

TEST(PathMapping, RefusesEscapesAndInvalidNames) {
  ScopedMachineRoot root;
  // The error tells the kinds of refusal apart. In C:\Windows\..\..\x the first ".." returns to
  // the drive's top and the second would leave it, so access is denied. A colon after the drive
  // letter makes a name invalid.
  struct Case {
    std::u16string path;
    DWORD error;
  } cases[] = {
      {u"C:\\..\\etc\\passwd", ERROR_ACCESS_DENIED},
      {u"C:\\Windows\\..\\..\\x", ERROR_ACCESS_DENIED},
      {u"..\\..\\x", ERROR_ACCESS_DENIED},  // relative to "C:\"
      {u"C:\\a<b", ERROR_INVALID_NAME},
      {u"C:\\a|b", ERROR_INVALID_NAME},
      {u"C:\\a*", ERROR_INVALID_NAME},
      {u"C:\\a\\b:c", ERROR_INVALID_NAME},
      {u"\\\\server\\share\\x", ERROR_BAD_PATHNAME},
      {u"", ERROR_PATH_NOT_FOUND},
  };
  for (const auto& k : cases) {
    // Reset so that each case must set its own error.
    SetLastError(0);
    EXPECT_FALSE(MapWindowsPath(k.path)) << std::string(k.path.begin(), k.path.end());
    EXPECT_EQ(GetLastError(), k.error) << std::string(k.path.begin(), k.path.end());
  }
}

TEST(PathMapping, RelativePathsFollowTheCurrentDirectory) {
  ScopedMachineRoot root;
  WCHAR buffer[MAX_PATH];
  // A new root starts at C:\, and on success the length leaves out the terminator.
  EXPECT_EQ(GetCurrentDirectoryW(MAX_PATH, buffer), 3u);
  EXPECT_EQ(std::u16string(buffer), u"C:\\");
  ASSERT_TRUE(SetCurrentDirectoryW(u"c:/windows/system32"));
  EXPECT_EQ(GetCurrentDirectoryW(MAX_PATH, buffer), 19u);
  EXPECT_EQ(std::u16string(buffer), u"C:\\Windows\\System32");  // the folder's own spelling
  // With too little room the call returns the size needed, terminator included: 19 + 1 = 20.
  EXPECT_EQ(GetCurrentDirectoryW(5, buffer), 20u);
  EXPECT_EQ(*MapWindowsPath(u"..\\win.ini"), root.path() / "C/Windows/win.ini");
  // A leading backslash starts at the top of the current drive, whatever the current folder.
  EXPECT_EQ(*MapWindowsPath(u"\\x"), root.path() / "C/x");
  // A drive letter without a backslash continues from the current directory on that drive. The
  // current directory is on C:, so D:x starts at the top of D.
  EXPECT_EQ(*MapWindowsPath(u"C:spool"), root.path() / "C/Windows/System32/spool");
  EXPECT_EQ(*MapWindowsPath(u"D:x"), root.path() / "D/x");

  EXPECT_FALSE(SetCurrentDirectoryW(u"C:\\missing"));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(PathMapping, HostPathsMapBackToTheirDrive) {
  ScopedMachineRoot root;
  EXPECT_EQ(HostPathToWindows(root.path() / "C/Program Files/VK"), u"C:\\Program Files\\VK");
  // A drive's own folder keeps its final backslash, because "C:" alone would mean a relative path.
  EXPECT_EQ(HostPathToWindows(root.path() / "C"), u"C:\\");
  EXPECT_EQ(HostPathToWindows("/work/main/build/bin/X.exe"), u"Z:\\work\\main\\build\\bin\\X.exe");
  EXPECT_EQ(HostPathToWindows("/"), u"Z:\\");
  // The registry folder is inside the machine root but in no drive folder, so it is named through
  // Z:. The expected text is built here because the root's path is not fixed; widening each char
  // suits ASCII paths.
  EXPECT_EQ(HostPathToWindows(root.path() / "registry"), u"Z:" + [&] {
    std::u16string s;
    for (char ch : (root.path() / "registry").string()) s += ch == '/' ? u'\\' : char16_t(ch);
    return s;
  }());
}
