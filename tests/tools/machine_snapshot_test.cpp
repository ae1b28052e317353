// The machine tool's snapshot and difference: what a line holds, what is
// left out, and which lines a change adds and removes.
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/win/files.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/process/sim/machine_programs.h"
#include "platform/win/registry/registry.h"
#include "platform/win/sim/testing.h"
#include "platform/win/strings.h"
#include "tests/platform/devices/support/driver_package.h"
#include "tools/machine/snapshot_files.h"
#include "tools/machine/machine_command.h"
#include "tools/machine/snapshot.h"

namespace {

namespace fs = std::filesystem;

bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(MachineSnapshot, FilesKeysAndRecordsOneLineEach) {
  ScopedMachineRoot root;
  WriteMachineFile(u"C:\\Data\\a.txt", "a");  // FNV-1a of "a": af63dc4c8601ec8c
  WriteMachineFile(u"C:\\Data\\ro.txt", "");  // of nothing: cbf29ce484222325
  SetFileAttributesW(u"C:\\Data\\ro.txt", FILE_ATTRIBUTE_READONLY);
  WriteMachineFile(u"C:\\Windows\\Logs\\commands.log", "left out");
  WriteMachineFile(u"C:\\Windows\\Logs\\restart.log", "left out");
  // A person's own logs and locks are theirs: only the machine's are left out.
  WriteMachineFile(u"C:\\Windows\\Logs\\setup.log", "");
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
  EXPECT_TRUE(Has(lines, "file C:\\Windows\\Logs\\setup.log cbf29ce484222325"));
  EXPECT_TRUE(Has(lines, "folder C:\\Windows\\Logs"));
  // The registry's change above took the store's lock beside its file.
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find("commands.log"), std::string::npos) << line;
    EXPECT_EQ(line.find("restart.log"), std::string::npos) << line;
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

// A link is the machine's own entry: listed by its path and where it points,
// never followed, so that a loop cannot stop the snapshot and a link into
// the machine's log folder is still a person's link.
TEST(MachineSnapshot, LinksAreListedByTheirOwnPathAndNeverFollowed) {
  ScopedMachineRoot root;
  WriteMachineFile(u"C:\\Data\\a.txt", "a");
  WriteMachineFile(u"C:\\Windows\\Logs\\commands.log", "");
  const fs::path data = root.path() / "C/Data";
  fs::create_symlink("loop", data / "loop");
  fs::create_symlink("second", data / "first");
  fs::create_symlink("first", data / "second");
  fs::create_directory_symlink("..", data / "up");
  fs::create_directories(root.path() / "C/Users/Me");
  fs::create_directory_symlink("../../Windows/Logs", root.path() / "C/Users/Me/logs");
  std::ostringstream out, err;
  ASSERT_EQ(RunMachineCommand({"snapshot"}, out, err), 0) << err.str();
  const std::vector<std::string> lines = MachineSnapshot();
  for (const char* line : {"link C:\\Data\\loop -> loop", "link C:\\Data\\first -> second",
                           "link C:\\Data\\second -> first", "link C:\\Data\\up -> ..",
                           "link C:\\Users\\Me\\logs -> ../../Windows/Logs", "file C:\\Data\\a.txt af63dc4c8601ec8c"}) {
    EXPECT_TRUE(Has(lines, line)) << line;
  }
  for (const std::string& line : lines) {
    EXPECT_FALSE(line.starts_with("file C:\\Data\\up\\") || line.starts_with("file C:\\Users\\Me\\logs\\")) << line;
  }
}

// Each entry is one line: a name with a line break, and a link's target,
// are written with "%XX" for their control characters and "%".
TEST(MachineSnapshot, NamesWithControlCharactersAreWrittenEscaped) {
  ScopedMachineRoot root;
  const fs::path data = root.path() / "C/Data";
  fs::create_directories(data);
  std::ofstream(data / "two\nlines") << "a";
  std::ofstream(data / "100%\tsure") << "a";
  fs::create_symlink("to\rthere", data / "link\n");
  const std::vector<std::string> lines = MachineSnapshot();
  EXPECT_TRUE(Has(lines, "file C:\\Data\\two%0Alines af63dc4c8601ec8c"));
  EXPECT_TRUE(Has(lines, "file C:\\Data\\100%25%09sure af63dc4c8601ec8c"));
  EXPECT_TRUE(Has(lines, "link C:\\Data\\link%0A -> to%0Dthere"));
  for (const std::string& line : lines) EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
}

// The machine's state folders are listed as any other folder but for the
// machine's own locks and logs: a person's file there, a printer's settings,
// and the lines of the state files that no record holds.
TEST(MachineSnapshot, TheStateFoldersAreListedButForTheMachinesOwnFiles) {
  ScopedMachineRoot root;
  WriteMachineFile(u"C:\\Windows\\System32\\config\\mynotes.txt", "a");
  WriteMachineFile(u"C:\\Windows\\System32\\config\\devices\\printer-P1.txt", "Busy=1\n");
  WriteMachineFile(u"C:\\Windows\\System32\\spool\\state\\printers.txt",
                   "# about Lab\n[Printer]\nName=Lab\nnot a field\n\n[Notes]\nowner=me\n");
  WriteMachineFile(u"C:\\Windows\\System32\\spool\\state\\jobs.txt", "a");
  WriteMachineFile(u"C:\\Windows\\System32\\config\\processes.txt", "[Program]\nName=devcon\nOutcome=fail\n");
  WriteMachineFile(u"C:\\Windows\\System32\\config\\services.txt", "; mine\n[Service]\nName=Spooler\nState=4\n");
  WriteMachineFile(u"C:\\Windows\\System32\\config\\registry.txt",
                   "; a note\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\X]\n\"N\"=dword:00000001\n[HKEY_OTHER\\Y]\n\"M\"=sz:y\n");
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Test", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            0);
  RegCloseKey(key);
  const std::vector<std::string> lines = MachineSnapshot();
  const std::string config = "C:\\Windows\\System32\\config\\";
  const std::string state = "C:\\Windows\\System32\\spool\\state\\";
  const std::vector<std::string> expected = {
       "file " + config + "mynotes.txt af63dc4c8601ec8c", "file " + config + "devices\\printer-P1.txt c19a259fa7ec7038",
        "file " + state + "jobs.txt af63dc4c8601ec8c", "folder C:\\Windows\\System32\\config",
        "printer Name=Lab", "note " + state + "printers.txt # about Lab", "note " + state + "printers.txt not a field",
        "note " + state + "printers.txt [Notes]", "note " + state + "printers.txt owner=me",
        "note " + config + "processes.txt [Program]", "note " + config + "processes.txt Name=devcon",
        "note " + config + "services.txt ; mine", "note " + config + "registry.txt ; a note",
        "note " + config + "registry.txt [HKEY_OTHER\\Y]", "note " + config + "registry.txt \"M\"=sz:y",
        "registry [HKEY_LOCAL_MACHINE\\SOFTWARE\\X] \"N\"=dword:00000001"};
  for (const std::string& line : expected) EXPECT_TRUE(Has(lines, line)) << line;
  for (const std::string& line : lines) {
    // The state files are their records and notes; the locks and logs are the machine's.
    EXPECT_FALSE(line.starts_with("file " + config + "registry.txt")) << line;
    EXPECT_FALSE(line.starts_with("file " + state + "printers.txt")) << line;
    EXPECT_EQ(line.find(".lock"), std::string::npos) << line;
    EXPECT_FALSE(line.starts_with("note ") && line.find("[Printer]") != std::string::npos) << line;
  }
}

// Root reads every folder: a person's folder that cannot be read is made by
// another user, the machine root theirs.
void BecomeAnotherUser(const fs::path& root) {
  if (geteuid() != 0) return;
  constexpr uid_t kNobody = 65534;
  if (lchown(root.c_str(), kNobody, kNobody) != 0) std::exit(3);
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (lchown(entry.path().c_str(), kNobody, kNobody) != 0) std::exit(3);
  }
  if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) std::exit(3);
}

// As another user: the folder and the file made unreadable, then the
// snapshot, its status and its difference from before.
bool SnapshotOfUnreadableEntriesFails(const fs::path& root, const std::vector<std::string>& before) {
  BecomeAnotherUser(root);
  fs::permissions(root / "C/Users/Me/Secret", fs::perms::none);
  fs::permissions(root / "C/Users/Me/locked.txt", fs::perms::none);
  std::ostringstream out, err;
  const int status = RunMachineCommand({"snapshot"}, out, err);
  const std::vector<std::string> after = MachineSnapshot();
  const std::vector<std::string> expected = {
      "- file C:\\Users\\Me\\locked.txt af63dc4c8601ec8c", "- folder C:\\Users\\Me\\Secret",
      "+ unreadable file C:\\Users\\Me\\locked.txt", "+ unreadable folder C:\\Users\\Me\\Secret"};
  const bool listed = Has(after, "file C:\\ProgramData\\after.txt af63dc4c8601ec8c") && !SnapshotComplete(after);
  const std::vector<std::string> diff = SnapshotDiff(before, after);
  if (diff != expected) {
    for (const std::string& line : diff) std::cerr << line << "\n";
  }
  return status == 1 && listed && diff == expected;
}

// What cannot be read is listed as such, the rest of the listing goes on,
// the snapshot ends with status 1, and a diff never shows what lies in an
// unreadable folder as removed.
TEST(MachineSnapshot, WhatCannotBeReadIsListedAsUnreadableAndTheRestGoesOn) {
  ScopedMachineRoot root;
  WriteMachineFile(u"C:\\Users\\Me\\Secret\\a.txt", "a");
  WriteMachineFile(u"C:\\Users\\Me\\locked.txt", "a");
  WriteMachineFile(u"C:\\ProgramData\\after.txt", "a");
  const std::vector<std::string> before = MachineSnapshot();
  ASSERT_TRUE(SnapshotComplete(before));
  const fs::path secret = root.path() / "C/Users/Me/Secret";
  const fs::path locked = root.path() / "C/Users/Me/locked.txt";
  EXPECT_EXIT(std::exit(SnapshotOfUnreadableEntriesFails(root.path(), before) ? 0 : 1), ::testing::ExitedWithCode(0),
              "");
  std::error_code error;
  fs::permissions(secret, fs::perms::owner_all, error);
  fs::permissions(locked, fs::perms::owner_all, error);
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
      // What lies below a folder one side could not list is not compared;
      // a folder of a name that only begins the same is.
      {"folder C:\\U\\S\nfile C:\\U\\S\\a.txt 1\nfolder C:\\U\\S\\B\nfile C:\\U\\S2\\b.txt 2\n",
       "unreadable folder C:\\U\\S\n",
       "- file C:\\U\\S2\\b.txt 2\n- folder C:\\U\\S\n+ unreadable folder C:\\U\\S\n"},
      {"unreadable folder C:\\U\n", "folder C:\\U\nlink C:\\U\\l -> x\n", "- unreadable folder C:\\U\n+ folder C:\\U\n"},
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
