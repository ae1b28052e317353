/*
 * Checks that the folder calls answer with the expected Windows paths, in wide and narrow form,
 * within a simulated machine. Known folders are looked up by id, and a missing one is created only
 * on request. The calls for the Windows, system and temp folders return a length that means one
 * thing when the buffer suffices and another when it does not.
 */
#include "platform/win/errors.h"
#include "platform/win/files.h"
#include "platform/win/folders.h"
#include "platform/win/sim/testing.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

TEST(KnownFolders, AnswerThe64BitViewOfTheMachine) {
  ScopedMachineRoot root;
  struct Case {
    int csidl;
    std::u16string path;
  } cases[] = {
      {CSIDL_PROGRAM_FILES, u"C:\\Program Files"},
      {CSIDL_PROGRAM_FILESX86, u"C:\\Program Files (x86)"},
      {CSIDL_WINDOWS, u"C:\\Windows"},
      {CSIDL_SYSTEM, u"C:\\Windows\\System32"},
      {CSIDL_COMMON_APPDATA, u"C:\\ProgramData"},
      {CSIDL_APPDATA, u"C:\\Users\\User\\AppData\\Roaming"},
      {CSIDL_LOCAL_APPDATA, u"C:\\Users\\User\\AppData\\Local"},
      {CSIDL_PROGRAMS, u"C:\\Users\\User\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs"},
      {CSIDL_COMMON_PROGRAMS, u"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs"},
      {CSIDL_STARTUP, u"C:\\Users\\User\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\Startup"},
      {CSIDL_COMMON_STARTUP, u"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Startup"},
      {CSIDL_DESKTOPDIRECTORY, u"C:\\Users\\User\\Desktop"},
      {CSIDL_COMMON_DESKTOPDIRECTORY, u"C:\\Users\\Public\\Desktop"},
  };
  for (const auto& c : cases) {
    WCHAR path[MAX_PATH];
    EXPECT_EQ(SHGetFolderPathW(nullptr, c.csidl, nullptr, SHGFP_TYPE_CURRENT, path), S_OK) << c.csidl;
    EXPECT_EQ(std::u16string(path), c.path) << c.csidl;
    // The path must also lead to a real folder in the simulated machine, not just read correctly.
    EXPECT_EQ(GetFileAttributesW(path), FILE_ATTRIBUTE_DIRECTORY) << c.csidl;
  }
  char narrow[MAX_PATH];
  EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_PROGRAM_FILESX86, nullptr, 0, narrow), S_OK);
  EXPECT_STREQ(narrow, "C:\\Program Files (x86)");
  WCHAR path[MAX_PATH];
  // An id that stands for no known folder is refused as an argument.
  EXPECT_EQ(SHGetFolderPathW(nullptr, 0x3F, nullptr, 0, path), E_INVALIDARG);
}

TEST(KnownFolders, AMissingFolderIsCreatedOnlyWhenAsked) {
  ScopedMachineRoot root;
  fs::remove_all(root.path() / "C/Users/User/Desktop");
  // Starts as "x" to show that a failed call empties the buffer.
  WCHAR path[MAX_PATH] = u"x";
  EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, 0, path), E_FAIL);
  EXPECT_EQ(std::u16string(path), u"");
  char narrow[MAX_PATH];
  // For the same missing folder the narrow form answers S_FALSE where the wide one answers E_FAIL.
  EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, 0, narrow), S_FALSE);
  EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY | CSIDL_FLAG_CREATE, nullptr, 0, path), S_OK);
  EXPECT_EQ(std::u16string(path), u"C:\\Users\\User\\Desktop");
  EXPECT_TRUE(fs::is_directory(root.path() / "C/Users/User/Desktop"));
}

TEST(SystemFolders, ReturnLengthOrTheSizeNeeded) {
  ScopedMachineRoot root;
  WCHAR wide[MAX_PATH];
  char narrow[MAX_PATH];
  EXPECT_EQ(GetWindowsDirectoryW(wide, MAX_PATH), 10u);
  EXPECT_EQ(std::u16string(wide), u"C:\\Windows");
  // "C:\Windows" has 10 characters. On success the terminator is not counted, so 10; a buffer of
  // 10 lacks room for it, and the size needed, 11, comes back.
  EXPECT_EQ(GetWindowsDirectoryW(wide, 10), 11u);
  EXPECT_EQ(GetWindowsDirectoryA(narrow, MAX_PATH), 10u);
  EXPECT_EQ(GetSystemDirectoryW(wide, MAX_PATH), 19u);
  EXPECT_EQ(std::u16string(wide), u"C:\\Windows\\System32");
  EXPECT_EQ(GetSystemDirectoryA(narrow, MAX_PATH), 19u);
  EXPECT_STREQ(narrow, "C:\\Windows\\System32");
  // The temp path ends in a backslash, which is counted: 15 + 1 = 16, or 17 with the terminator
  // when the buffer is too small.
  EXPECT_EQ(GetTempPathW(MAX_PATH, wide), 16u);
  EXPECT_EQ(std::u16string(wide), u"C:\\Windows\\Temp\\");
  EXPECT_EQ(GetTempPathA(3, narrow), 17u);
  EXPECT_EQ(GetTempPathA(MAX_PATH, narrow), 16u);
}
