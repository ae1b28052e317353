// The machine tool's snapshot and difference: what a line holds, what is
// left out, and which lines a change adds and removes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/win/files.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/process/sim/machine_programs.h"
#include "platform/win/registry/registry.h"
#include "platform/win/sim/testing.h"
#include "platform/win/strings.h"
#include "tests/platform/devices/support/driver_package.h"
#include "tools/machine/machine_command.h"
#include "tools/machine/snapshot.h"

namespace {

bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(MachineSnapshot, FilesKeysAndRecordsOneLineEach) {
  ScopedMachineRoot root;
  WriteMachineFile(u"C:\\Data\\a.txt", "a");  // FNV-1a of "a": af63dc4c8601ec8c
  WriteMachineFile(u"C:\\Data\\ro.txt", "");  // of nothing: cbf29ce484222325
  SetFileAttributesW(u"C:\\Data\\ro.txt", FILE_ATTRIBUTE_READONLY);
  WriteMachineFile(u"C:\\Windows\\Logs\\setup.log", "left out");
  // A person's own logs and locks are theirs: only the machine's are left out.
  WriteMachineFile(u"C:\\Data\\diary.log", "");
  WriteMachineFile(u"C:\\Data\\budget.lock", "");
  WriteMachineFile(u"C:\\Windows\\System32\\config\\processes.txt",
                   "[Process]\nId=2004\nImage=m.exe\nPath=C:\\m.exe\n");
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Test", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr),
            0);
  const DWORD seven = 7;
  RegSetValueExW(key, u"N", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&seven), sizeof seven);
  RegCloseKey(key);

  const std::vector<std::string> lines = MachineSnapshot();
  EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
  EXPECT_TRUE(Has(lines, "folder C:\\Data"));
  EXPECT_TRUE(Has(lines, "file C:\\Data\\a.txt af63dc4c8601ec8c"));
  EXPECT_TRUE(Has(lines, "file C:\\Data\\ro.txt cbf29ce484222325 read-only"));
  EXPECT_TRUE(Has(lines, "file C:\\Data\\diary.log cbf29ce484222325"));
  EXPECT_TRUE(Has(lines, "file C:\\Data\\budget.lock cbf29ce484222325"));
  EXPECT_TRUE(Has(lines, "registry [HKEY_LOCAL_MACHINE\\SOFTWARE\\Test] \"N\"=dword:00000007"));
  EXPECT_TRUE(Has(lines, "process Image=m.exe Path=C:\\m.exe"));
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.starts_with("registry [HKEY_LOCAL_MACHINE] @security=S-1-5-32-544:");
  }));
  // A fresh machine's spooler counts as there.
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.starts_with("service Name=Spooler "); }));
  // The registry's change above took the store's lock beside its file.
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find("Logs"), std::string::npos) << line;
    if (line.find(".lock") != std::string::npos) {
      EXPECT_EQ(line, "file C:\\Data\\budget.lock cbf29ce484222325");
    }
    EXPECT_EQ(line.find(" Id="), std::string::npos) << line;
  }
}

// A FIFO would block a reader until a writer came; a link is shown by where
// it points. The snapshot runs in a child with an alarm, so that a snapshot
// that waits on the FIFO fails instead of holding the suite.
TEST(MachineSnapshot, EntriesThatAreNotFilesAreListedByTheirKind) {
  ScopedMachineRoot root;
  WriteMachineFile(u"C:\\Data\\a.txt", "a");
  ASSERT_EQ(mkfifo((root.path() / "C/Data/pipe").c_str(), 0644), 0);
  std::filesystem::create_symlink("/nowhere/target", root.path() / "C/Data/link");
  EXPECT_EXIT(
      {
        alarm(10);
        const std::vector<std::string> lines = MachineSnapshot();
        const bool listed = Has(lines, "fifo C:\\Data\\pipe") && Has(lines, "link C:\\Data\\link -> /nowhere/target") &&
                            Has(lines, "file C:\\Data\\a.txt af63dc4c8601ec8c");
        std::exit(listed ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// The snapshots are lists: a line's count matters, and a line held more
// than once on either side says how often on each.
TEST(MachineSnapshot, DiffComparesListsAndCountsRepeatedLines) {
  struct Case {
    std::string before, after, shown;
  };
  const Case cases[] = {
      {"a\nb\nc\n", "b\nd\na0\n", "- a\n- c\n+ a0\n+ d\n"},
      {"x\n", "x\n", ""},
      // One of two identical forms removed.
      {"form Name=X\nform Name=X\n", "form Name=X\n", "- form Name=X (2 before, 1 after)\n"},
      {"form Name=X\nform Name=X\n", "", "- form Name=X (2 before, 0 after)\n"},
      // A second window of the same title.
      {"window Found\n", "window Found\nwindow Found\n", "+ window Found (1 before, 2 after)\n"},
      {"x\nx\n", "x\nx\n", ""},
  };
  ScopedMachineRoot root;
  for (const Case& c : cases) {
    WriteMachineFile(u"C:\\before.txt", c.before);
    WriteMachineFile(u"C:\\after.txt", c.after);
    std::ostringstream out, err;
    const int code = RunMachineCommand({"diff", (root.path() / "C/before.txt").string(), (root.path() / "C/after.txt").string()},
                                       out, err);
    EXPECT_EQ(out.str(), c.shown) << c.before << "|" << c.after;
    EXPECT_EQ(code, c.shown.empty() ? 0 : 1) << c.before << "|" << c.after;
  }
}

// A program's setting reads back whatever its name holds, and a setting that
// could not be stored fails the command.
TEST(MachineProgram, TheSettingIsStoredOrTheCommandFails) {
  ScopedMachineRoot root;
  for (const char* name : {"pnputil_x64", "two\nlines", "Caf\xc3\xa9 tool"}) {
    std::ostringstream out, err;
    EXPECT_EQ(RunMachineCommand({"program", name, "fail"}, out, err), 0) << name;
    EXPECT_EQ(MachineProgramOutcome(Utf8ToUtf16(name)), ModelOutcome::CannotStart) << name;
  }
  // A read-only state file: the write fails.
  std::filesystem::permissions(root.path() / "C/Windows/System32/config/processes.txt", std::filesystem::perms::owner_read);
  std::ostringstream out, err;
  EXPECT_EQ(RunMachineCommand({"program", "devcon", "nothing"}, out, err), 2);
  EXPECT_EQ(err.str(), "machine: the setting could not be stored in C:\\Windows\\System32\\config\\processes.txt\n");
}

// The programs' file as a person may have edited it: the setting's line is
// the only one rewritten, and a line that does not read stops the command.
TEST(MachineProgram, TheSettingChangesOnlyItsLineAndAnUnreadableFileIsRefused) {
  ScopedMachineRoot root;
  const auto file = root.path() / "C/Windows/System32/config/processes.txt";
  const struct {
    std::string before, after;
  } cases[] = {
      {"[process]\nid=2004\nImage=m.exe\nPath=C:\\m.exe\nStarted=by hand\n\n[Program]\nName=devcon\nOutcome=work\n"
       "# set for the lab\n",
       "[process]\nid=2004\nImage=m.exe\nPath=C:\\m.exe\nStarted=by hand\n\n[Program]\nName=devcon\nOutcome=fail\n"
       "# set for the lab\n"},
      // A byte-order mark that an editor saved.
      {"\xEF\xBB\xBF[Program]\nName=devcon\nOutcome=work\n", "\xEF\xBB\xBF[Program]\nName=devcon\nOutcome=fail\n"},
      // An indented header, blanks around each =.
      {"[Process]\nId=2004\nImage=m.exe\n\t[Program]\nName = devcon\nOutcome = work\n",
       "[Process]\nId=2004\nImage=m.exe\n\t[Program]\nName = devcon\nOutcome = fail\n"},
  };
  std::ostringstream out, err;
  for (const auto& c : cases) {
    WriteMachineFile(u"C:\\Windows\\System32\\config\\processes.txt", c.before);
    ASSERT_EQ(RunMachineCommand({"program", "DEVCON", "fail"}, out, err), 0) << c.before;
    EXPECT_EQ(ReadHostFile(file), c.after);
  }

  for (const std::string text : {"[Program]\nName=devcon\nOutcome=maybe\n", "[Process]\nId=none\n", "[Process]\nId=0\n",
                                 "[Process]\nId=12x\n"}) {
    WriteMachineFile(u"C:\\Windows\\System32\\config\\processes.txt", text);
    EXPECT_EXIT(RunMachineCommand({"program", "pnputil", "work"}, out, err), ::testing::ExitedWithCode(2),
                "processes.txt line [23] cannot be read");
    EXPECT_EQ(ReadHostFile(file), text);
  }
}

TEST(MachineSnapshot, UninstallNeedsAnEntryThatNamesAFile) {
  ScopedMachineRoot root;
  std::ostringstream out, err;
  EXPECT_EQ(RunMachineCommand({"uninstall", "Nothing"}, out, err), 2);
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE,
                            u"SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Gone", 0, nullptr,
                            0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            0);
  const std::u16string missing = u"C:\\Gone\\Setup.exe";
  RegSetValueExW(key, u"UninstallString", 0, REG_SZ, reinterpret_cast<const BYTE*>(missing.c_str()),
                 static_cast<DWORD>((missing.size() + 1) * sizeof(char16_t)));
  RegCloseKey(key);
  EXPECT_EQ(RunMachineCommand({"uninstall", "Gone"}, out, err), 2);
  EXPECT_EQ(RunMachineCommand({"uninstall", "..\\Gone"}, out, err), 2);
}

TEST(MachineSnapshot, RegistryShowsAKeyOrSaysItIsNotThere) {
  ScopedMachineRoot root;
  std::ostringstream out, err;
  EXPECT_EQ(RunMachineCommand({"registry", "HKLM\\SOFTWARE\\Nope"}, out, err), 2);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), "machine: no registry key HKEY_LOCAL_MACHINE\\SOFTWARE\\Nope\n");
  err.str("");
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Test", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr),
            0);
  RegCloseKey(key);
  EXPECT_EQ(RunMachineCommand({"registry", "hklm\\SOFTWARE\\Test"}, out, err), 0);
  EXPECT_TRUE(out.str().starts_with("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Test]\n")) << out.str();
  EXPECT_EQ(err.str(), "");
}

}  // namespace
