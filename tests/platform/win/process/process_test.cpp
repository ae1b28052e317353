/*
 * Starts programs through ShellExecuteW, ShellExecuteExW and CreateProcessW and checks the result
 * codes, the recorded starts and the exit codes. Drives are folders under a ScopedMachineRoot, so
 * a test makes C:\Tool\tool.exe exist by writing the host file C/Tool/tool.exe. Starts gather in
 * one list shared by the whole process and read through StartedProcesses(), so tests that index it
 * clear it around their own work. SetProgramModel gives a program a function whose result becomes
 * its exit code; an existing program without one ends with 0.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <optional>

#include "platform/win/errors.h"
#include "platform/win/files.h"
#include "platform/win/handles.h"
#include "platform/win/process/process.h"
#include "platform/win/process/sim/started_programs.h"
#include "platform/win/sim/testing.h"
#include "platform/win/strings.h"
#include "platform/win/sync.h"

namespace {

TEST(ProcessTest, StartsAreRecordedAndSucceedOnlyForAnExistingProgram) {
  ScopedMachineRoot root;
  ResetStartedProcessesForTesting();
  std::filesystem::create_directories(root.path() / "C" / "Tool");
  std::ofstream(root.path() / "C" / "Tool" / "tool.exe") << "program";

  HINSTANCE started = ShellExecuteW(nullptr, u"OPEN", u"C:\\Tool\\tool.exe", nullptr, nullptr, 1);
  // A result above 32 means success; a smaller one is an error code, so the missing program's 2 is
  // ERROR_FILE_NOT_FOUND.
  EXPECT_GT(reinterpret_cast<uintptr_t>(started), 32u);
  HINSTANCE missing = ShellExecuteW(nullptr, u"OPEN", u"C:\\Tool\\none.exe", u"-x", u"C:\\", 1);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(missing), 2u);

  // The failed start is recorded as well, hence 2 entries, and null parameters are recorded as an
  // empty string.
  ASSERT_EQ(StartedProcesses().size(), 2u);
  EXPECT_EQ(StartedProcesses()[0].verb, u"OPEN");
  EXPECT_EQ(StartedProcesses()[0].file, u"C:\\Tool\\tool.exe");
  EXPECT_EQ(StartedProcesses()[0].parameters, u"");
  EXPECT_EQ(StartedProcesses()[0].show, 1);
  EXPECT_EQ(StartedProcesses()[1].parameters, u"-x");
  EXPECT_EQ(StartedProcesses()[1].directory, u"C:\\");
  ResetStartedProcessesForTesting();
}

// The new program takes over the process, so the start runs in a child.
TEST(ProcessTest, ReplaceModeRunsTheProgramInThisProcess) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SetProcessStartMode(ProcessStartMode::Replace);
    // The inner quotes keep "exit 7" one argument. Split in two, sh would run a bare exit with 7
    // as its $0 and end with 0.
    ShellExecuteW(nullptr, u"OPEN", u"Z:\\bin\\sh", u"-c \"exit 7\"", nullptr, 1);
    // Reached when the start returns instead of taking over. The child must stop here, or it would
    // run on into the parent's checks, and 1 cannot be mistaken for the program's 7.
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // WEXITSTATUS has a meaning only after a normal exit, so a child killed by a signal must stop
  // the test here.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7);
}

// Clears the shared list of starts before and after a test, so the counts and indexes in its body
// refer to its own starts.
class ProcessStartTest : public testing::Test {
 protected:
  void SetUp() override { ResetStartedProcessesForTesting(); }
  void TearDown() override { ResetStartedProcessesForTesting(); }

  // The exit code of a CreateProcessW start, after waiting for it; nothing
  // when the start failed.
  std::optional<DWORD> Run(LPCWSTR application, std::u16string commandLine) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // CreateProcessW takes a writable command line, so the string is a by-value parameter and its
    // own copy is handed over.
    if (!CreateProcessW(application, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                        &startup, &info)) {
      return std::nullopt;
    }
    // The wait must come before the exit code is read, since a running process reports
    // STILL_ACTIVE. The variable starts with that same value, so a call that wrote nothing would
    // not pass for an exit with 0.
    EXPECT_EQ(WaitForSingleObject(info.hProcess, INFINITE), WAIT_OBJECT_0);
    DWORD code = STILL_ACTIVE;
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    // Both handles of a successful start belong to the caller. The process handle goes last
    // because the wait and the exit code need it.
    EXPECT_TRUE(CloseHandle(info.hThread));
    EXPECT_TRUE(CloseHandle(info.hProcess));
    return code;
  }

  // Makes the parent folders first, because ofstream creates none and would fail silently. The
  // path must be relative, as an absolute one would replace the root when joined to it.
  void WriteProgram(const std::filesystem::path& relative) {
    std::filesystem::create_directories((root_.path() / relative).parent_path());
    std::ofstream(root_.path() / relative) << "program";
  }

  ScopedMachineRoot root_;
};

// The first word of the command line, quoted or not, names the file; the blanks after it are
// dropped and the rest is kept as written, inner quotes included. When an application is given, it
// is the file and the first word is skipped: "tool.exe -q" leaves "-q". The file is recorded as
// typed, so C:\bin\TOOL starts tool.exe but gains no ".exe" in the record.
TEST_F(ProcessStartTest, TheCommandLineNamesTheProgramAndItsParameters) {
  SetProgramModel(u"tool", {});
  WriteProgram("C/Windows/tool.exe");
  WriteProgram("C/Program Files/Tool.EXE");
  WriteProgram("C/bin/tool.exe");
  struct Case {
    LPCWSTR application;
    std::u16string commandLine;
    std::u16string file;
    std::u16string parameters;
  };
  const Case cases[] = {
      {nullptr, u"tool.exe /a /b", u"tool.exe", u"/a /b"},
      {nullptr, u"\"C:\\Program Files\\Tool.EXE\"  -x \"y z\"", u"C:\\Program Files\\Tool.EXE", u"-x \"y z\""},
      {nullptr, u"C:\\bin\\TOOL", u"C:\\bin\\TOOL", u""},
      {u"C:\\bin\\tool.exe", u"tool.exe -q", u"C:\\bin\\tool.exe", u"-q"},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.application, c.commandLine), 0u) << Utf16ToUtf8(c.commandLine);
  // Stops here on a wrong count, so the indexes below stay in range.
  ASSERT_EQ(StartedProcesses().size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(StartedProcesses()[i].verb, u"");
    EXPECT_EQ(StartedProcesses()[i].file, cases[i].file);
    EXPECT_EQ(StartedProcesses()[i].parameters, cases[i].parameters);
  }
}

// The words a started program reads, by the rules of the platform's parser.
TEST(ProcessParameters, AreSplitAsTheCommandLineParserReadsThem) {
  using Words = std::vector<std::u16string>;
  // Backslashes are special only before a quote, where each pair gives one backslash. An odd one
  // left over makes the quote literal: a\\\"b becomes a\"b. With an even number the quote opens or
  // closes a quoted part: four give two backslashes and then a quoted "b c". An empty pair of
  // quotes still makes a word.
  struct Case {
    std::u16string text;
    Words words;
  } cases[] = {
      {u"\"abc\" d e", {u"abc", u"d", u"e"}},
      {u"a\\\\\\b d\"e f\"g h", {u"a\\\\\\b", u"de fg", u"h"}},
      {u"a\\\\\\\"b c d", {u"a\\\"b", u"c", u"d"}},
      {u"a\\\\\\\\\"b c\" d e", {u"a\\\\b c", u"d", u"e"}},
      {u" \t\"\"  x\ty ", {u"", u"x", u"y"}},
      {u"\"C:\\a b\\\\\" /r", {u"C:\\a b\\", u"/r"}},
      {u"end\\", {u"end\\"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitParameters(c.text), c.words) << Utf16ToUtf8(c.text);
}

// The model is found by program name whatever the case, folder or missing ".exe". Work calls the
// function and exits with its result, DoNothing exits with 0 without calling it, and Fail exits
// with the model's own code, here 0x80070002. So applied stays at 2 while the recorded starts
// reach 4.
TEST_F(ProcessStartTest, AModelWorksDoesNothingOrFailsAsSwitched) {
  int applied = 0;
  SetProgramModel(u"pnputil.exe", {[&](const StartedProcess& start) {
                                     ++applied;
                                     return start.parameters == u"/add-driver x.inf" ? 0u : 5u;
                                   },
                                   ModelOutcome::Work, 0x80070002});
  EXPECT_EQ(Run(nullptr, u"C:\\Windows\\System32\\PNPUTIL.EXE /add-driver x.inf"), 0u);
  EXPECT_EQ(Run(nullptr, u"pnputil /other"), 5u);
  EXPECT_EQ(applied, 2);

  EXPECT_TRUE(SetProgramOutcome(u"PnPUtil", ModelOutcome::DoNothing));
  EXPECT_EQ(Run(nullptr, u"pnputil /add-driver x.inf"), 0u);
  EXPECT_TRUE(SetProgramOutcome(u"pnputil", ModelOutcome::Fail));
  EXPECT_EQ(Run(nullptr, u"pnputil /add-driver x.inf"), 0x80070002u);
  EXPECT_EQ(applied, 2);
  EXPECT_EQ(StartedProcesses().size(), 4u);
  // No model was set for this name, so there is nothing to switch.
  EXPECT_FALSE(SetProgramOutcome(u"devcon", ModelOutcome::Fail));
}

TEST_F(ProcessStartTest, AProgramMustExistModelledOrNot) {
  WriteProgram("C/Tool/tool.exe");
  EXPECT_EQ(Run(nullptr, u"C:\\Tool\\tool.exe -x"), 0u);
  // Cleared first, so the error read below must come from this start.
  SetLastError(0);
  EXPECT_EQ(Run(nullptr, u"C:\\Tool\\none.exe"), std::nullopt);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(StartedProcesses().size(), 2u);  // a failed start is recorded too

  int applied = 0;
  // A model does not make its program exist: the three starts below fail before reaching the
  // function. Once the file is written, the first call returns 1.
  SetProgramModel(u"installer", {[&](const StartedProcess&) { return static_cast<DWORD>(++applied); }});
  for (const char16_t* missing : {u"C:\\Tool\\installer.exe", u"installer", u"\"D:\\x\\installer.exe\" /q"}) {
    SetLastError(0);
    EXPECT_EQ(Run(nullptr, missing), std::nullopt) << Utf16ToUtf8(missing);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  }
  EXPECT_EQ(applied, 0);
  WriteProgram("C/Tool/Installer.exe");
  EXPECT_EQ(Run(nullptr, u"C:\\tool\\installer.exe"), 1u);
}

// A bare name is found in the current folder, System32 or Windows, with
// ".exe" added; a fresh machine holds the system's own programs.
TEST_F(ProcessStartTest, ABareNameIsFoundWhereThePlatformLooks) {
  for (const char16_t* program : {u"taskkill /f /im x.exe", u"rundll32.exe printui.dll,PrintUIEntry", u"PnPUtil"}) {
    EXPECT_EQ(Run(nullptr, program), 0u) << Utf16ToUtf8(program);
  }
  WriteProgram("C/Windows/notepad.exe");
  WriteProgram("C/Work/mine.exe");
  EXPECT_EQ(Run(nullptr, u"notepad"), 0u);
  EXPECT_EQ(Run(nullptr, u"mine"), std::nullopt);
  // C:\Work is searched only as the current folder, so the name that failed above is found after
  // this.
  ASSERT_TRUE(SetCurrentDirectoryW(u"C:\\Work"));
  EXPECT_EQ(Run(nullptr, u"mine"), 0u);
  EXPECT_EQ(Run(nullptr, u"mine.com"), std::nullopt);
}

TEST_F(ProcessStartTest, ShellExecuteExHandsOutTheProcessOnlyWhenAskedTo) {
  SetProgramModel(u"pkgsetup", {[](const StartedProcess&) { return 3u; }});
  WriteProgram("C/Pkg/pkgsetup.exe");
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.lpVerb = u"runas";
  info.lpFile = u"pkgsetup.exe";
  // The file name is bare and the program lies in C:\Pkg, so this start depends on the folder
  // given here.
  info.lpDirectory = u"C:\\Pkg";
  info.lpParameters = u"/quiet";
  info.nShow = 1;
  ASSERT_TRUE(ShellExecuteExW(&info));
  EXPECT_GT(reinterpret_cast<uintptr_t>(info.hInstApp), 32u);
  ASSERT_NE(info.hProcess, nullptr);
  EXPECT_EQ(WaitForSingleObject(info.hProcess, 1000), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
  EXPECT_EQ(code, 3u);
  EXPECT_TRUE(CloseHandle(info.hProcess));

  // The structure still holds the handle closed above. Without the mask the call must overwrite it
  // with null, or a caller would close it twice.
  info.fMask = 0;
  ASSERT_TRUE(ShellExecuteExW(&info));
  EXPECT_EQ(info.hProcess, nullptr);

  info.lpFile = u"C:\\missing.exe";
  EXPECT_FALSE(ShellExecuteExW(&info));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(info.hInstApp), 2u);

  ASSERT_EQ(StartedProcesses().size(), 3u);
  EXPECT_EQ(StartedProcesses()[0].verb, u"runas");
  EXPECT_EQ(StartedProcesses()[0].parameters, u"/quiet");
}

TEST_F(ProcessStartTest, OnlyAProcessHasAnExitCode) {
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  DWORD code = 0;
  // The event is a valid, open handle, so the refusal is about its kind.
  EXPECT_FALSE(GetExitCodeProcess(event, &code));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  CloseHandle(event);
}

}  // namespace
