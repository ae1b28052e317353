/*
 * Loads a small test library under several spellings of its name and checks that they share one
 * handle, whose references must be given back one by one. The other tests cover the search order,
 * the errors for missing and unloadable files, and the paths reported for a module and for the
 * program itself. Modules beside the test program lie outside the simulated machine's drives, so
 * their names appear under Z:. The tests need WinTestModule.dll in the program's own folder.
 */
#include "platform/win/errors.h"
#include "platform/win/files.h"
#include "platform/win/module.h"
#include "platform/win/sim/machine.h"
#include "platform/win/sim/testing.h"
#include "platform/win/strings.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

// The link leads to the running binary, so the result does not depend on the directory the test
// was started from.
fs::path ProgramFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }

// The string is built from the returned length, so a failed call, which returns 0, gives an empty
// name.
std::u16string FileName(HMODULE module) {
  WCHAR name[MAX_PATH * 4];
  const DWORD n = GetModuleFileNameW(module, name, MAX_PATH * 4);
  return std::u16string(name, n);
}

}  // namespace

TEST(Modules, LoadsFromTheProgramFolderAndResolvesExports) {
  ScopedMachineRoot root;
  HMODULE module = LoadLibraryW(u"wintestmodule.DLL");
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(LoadLibraryA("WinTestModule"), module);  // ".dll" added
  // The third successful load of the same file. Each one adds a reference, even when it asks for a
  // data file.
  EXPECT_EQ(LoadLibraryExW(HostPathToWindows(ProgramFolder() / "WinTestModule.dll").c_str(), nullptr,
                           LOAD_LIBRARY_AS_DATAFILE),
            module);
  using Answer = int (*)();
  const auto answer = reinterpret_cast<Answer>(GetProcAddress(module, "WinTestModuleAnswer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  EXPECT_EQ(GetProcAddress(module, "NoSuchExport"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  // A small integer in place of the name is an ordinal, which must be refused without being read
  // as a string.
  EXPECT_EQ(GetProcAddress(module, reinterpret_cast<LPCSTR>(1)), nullptr);

  EXPECT_EQ(FileName(module), HostPathToWindows(ProgramFolder() / "WinTestModule.dll"));
  EXPECT_EQ(FileName(module).substr(0, 3), u"Z:\\");
  EXPECT_EQ(GetModuleHandleW(u"WINTESTMODULE.dll"), module);
  // A loaded module is matched by its base name: the folder is ignored and the extension may be
  // left out.
  EXPECT_EQ(GetModuleHandleW(u"C:\\any\\wintestmodule"), module);
  HMODULE fromAddress = nullptr;
  // Any address inside the module finds it. The unchanged-refcount flag keeps the count at three.
  ASSERT_TRUE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                 reinterpret_cast<LPCWSTR>(answer), &fromAddress));
  EXPECT_EQ(fromAddress, module);

  // Three loads need three frees; after the last one the handle is unknown and a fourth free
  // fails.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(FreeLibrary(module));
  EXPECT_FALSE(FreeLibrary(module));
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

TEST(Modules, SearchesTheCurrentDirectoryAfterTheProgramFolder) {
  ScopedMachineRoot root;
  fs::copy_file(ProgramFolder() / "WinTestModule.dll", root.path() / "C/Windows/System32/Other.dll");
  // System32 is not searched by itself: the same name loads once that folder becomes the current
  // directory.
  EXPECT_EQ(LoadLibraryW(u"other.dll"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
  ASSERT_TRUE(SetCurrentDirectoryW(u"C:\\Windows\\System32"));
  HMODULE module = LoadLibraryW(u"other.dll");
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(FileName(module), u"C:\\Windows\\System32\\Other.dll");
  EXPECT_TRUE(FreeLibrary(module));
}

TEST(Modules, ReportsMissingAndUnloadableFiles) {
  ScopedMachineRoot root;
  EXPECT_EQ(LoadLibraryW(u"C:\\Program Files\\none.dll"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
  // The temporary stream closes at the end of the statement, so the text is in the file before the
  // load tries it.
  std::ofstream(root.path() / "C/bad.dll") << "not a library";
  EXPECT_EQ(LoadLibraryW(u"C:\\bad.dll"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_BAD_EXE_FORMAT);
  EXPECT_EQ(GetModuleHandleW(u"none.dll"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
  WCHAR name[8];
  // A made-up handle has to be looked up among known modules, never dereferenced.
  EXPECT_EQ(GetModuleFileNameW(reinterpret_cast<HMODULE>(0x1234), name, 8), 0u);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

TEST(Modules, TheProgramsOwnNameIsAWindowsPathAndCutsCleanly) {
  const std::u16string full = HostPathToWindows(fs::read_symlink("/proc/self/exe"));
  EXPECT_EQ(FileName(nullptr), full);
  EXPECT_EQ(FileName(GetModuleHandleW(nullptr)), full);
  char narrow[MAX_PATH * 4];
  // The result counts bytes, which equals the UTF-16 length only while the path is ASCII.
  EXPECT_EQ(GetModuleFileNameA(nullptr, narrow, sizeof narrow), full.size());
  EXPECT_EQ(Utf8ToUtf16(narrow), full);
  WCHAR cut[6];
  // Six units hold five characters and the terminator, yet the call returns the full buffer size,
  // 6, to signal the cut.
  EXPECT_EQ(GetModuleFileNameW(nullptr, cut, 6), 6u);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(std::u16string(cut), full.substr(0, 5));
}
