// Setup.exe run as a person runs it, from the package that the build lays
// out, on a fresh machine.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <string>

#include "platform/holders/holder.h"
#include "platform/win/process/sim/machine_programs.h"
#include "platform/win/registry/registry.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/sim/machine.h"
#include "platform/win/sim/system_settings.h"
#include "platform/win/strings.h"
#include "setup/model_profile.h"
#include "platform/win/sim/testing.h"
#include "platform/win/sync.h"
#include "tests/status/support/built_files.h"

namespace {

namespace fs = std::filesystem;

// The package folder stands beside the folder of the built programs.
const fs::path kPackage = BinDir().parent_path() / "package";

// Setup.exe runs here as a process of its own, so whatever the tests set up for it or read back
// has to pass through the simulated machine and not through this program's memory.
class SetupProgram : public ::testing::Test {
 protected:
  // Runs Setup.exe from another working directory with a script of the
  // user's actions; answers its exit code and keeps what it showed.
  int RunSetup(const std::string& script = "") {
    // The temporary stream is closed at the end of the statement, so the script is complete on
    // disk before the shell opens it.
    std::ofstream(root_.path() / "script.txt", std::ios::binary) << script;
    // The paths stand in single quotes for the shell, so neither may contain one. Errors go to the
    // same file as the normal output.
    const std::string command = "cd '" + root_.path().string() + "' && '" + (kPackage / "Setup.exe").string() +
                                "' < script.txt > shown.txt 2>&1";
    const int status = std::system(command.c_str());
    shown_ = ReadHostFile(root_.path() / "shown.txt").value_or("");
    // A process that did not exit by itself, such as one ended by a signal, answers -1, which no
    // exit code can equal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  bool Shows(const std::string& text) const { return shown_.find(text) != std::string::npos; }

  // Each run replaces this text, so check it before the next run.
  std::string shown_;

  ScopedMachineRoot root_;
};

TEST_F(SetupProgram, MissingRuntimeIsInstalledFromThePackageFolder) {
  ASSERT_EQ(RunSetup(), 0);
  const auto log = CommandLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].file, HostPathToWindows(kPackage / "print" / "file" / "dotNetFx40_Full_x86_x64.exe"));
  EXPECT_EQ(log[0].parameters, u" /passive /norestart");
  EXPECT_TRUE(fs::is_directory(root_.path() / "C/Windows/Microsoft.NET/Framework/v4.0.30319"));
  ASSERT_EQ(RunSetup(), 0);
  EXPECT_EQ(CommandLog().size(), 1u);  // present now: not started again
}

TEST_F(SetupProgram, RuntimeValueWithAnyContentCountsAsPresent) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\.NETFramework\\policy\\v4.0", 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr),
            0);
  const DWORD anything = 7;
  // A number is stored here to show that neither the type nor the content of the value matters,
  // only that it exists.
  RegSetValueExW(key, u"30319", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&anything), 4);
  RegCloseKey(key);
  ASSERT_EQ(RunSetup(), 0);
  EXPECT_TRUE(CommandLog().empty());
}

TEST_F(SetupProgram, AFailingRuntimeInstallerIsNotReported) {
  SetMachineProgramOutcome(u"dotNetFx40_Full_x86_x64", ModelOutcome::CannotStart);
  // Setup still ends with 0; the log entry shows that the start was tried, and the absent folder
  // that it brought nothing.
  EXPECT_EQ(RunSetup(), 0);
  EXPECT_EQ(CommandLog().size(), 1u);
  EXPECT_FALSE(fs::exists(root_.path() / "C/Windows/Microsoft.NET/Framework/v4.0.30319"));
}

TEST_F(SetupProgram, ASecondInstanceEndsAtOnce) {
  // The holder keeps the mutex for the whole test, so the run below finds the name taken. It ends
  // with 1, shows nothing and starts no program.
  const HandleHolder first(CreateMutexW(nullptr, FALSE, u"HQ_20ppm_printer_mfc"));
  ASSERT_TRUE(first.Valid());
  EXPECT_EQ(RunSetup(), 1);
  EXPECT_EQ(shown_, "");
  EXPECT_TRUE(CommandLog().empty());
}

// The texts are searched for anywhere in the output, so a row may give just the beginning of a
// line.
struct LocaleCase {
  LCID locale;
  const char* welcome;
  const char* languageRow;  // the language combo box as shown
  const char* next;
};

TEST_F(SetupProgram, FirstPageSpeaksTheSystemLanguageOrNone) {
  // The third locale has no matching language: the label, the list's selection and the button are
  // expected empty, where the other two show texts.
  const LocaleCase cases[] = {
      {0x0409, "\"  Welcome\"", "[1050]  list      \"English\"  items: 0=", "\"Next >\""},
      {2052, "\"  \xE6\xAC\xA2\xE8\xBF\x8E\"", "[1050]  list      \"\xE7\xAE\x80", "\"\xE4\xB8\x8B"},
      {1025, "[1046]  label     \"\"", "[1050]  list      \"\"  items: 0=", "[12324] button    \"\""},
  };
  for (const LocaleCase& c : cases) {
    // Set before the run, because the new process has to find the locale when it starts.
    SetSimulatedLocale(c.locale);
    ASSERT_EQ(RunSetup("escape\n"), 0);
    EXPECT_TRUE(Shows(c.welcome)) << c.locale << shown_;
    EXPECT_TRUE(Shows(c.languageRow)) << c.locale << shown_;
    EXPECT_TRUE(Shows(c.next)) << c.locale << shown_;
  }
  // From here on only the output of the last locale is checked, since every run overwrites the
  // text.
  EXPECT_TRUE(Shows("[12323] button")) << shown_;
  EXPECT_TRUE(Shows("(disabled)")) << shown_;  // Back: page 1 offers Next only
  EXPECT_FALSE(Shows("[9]")) << shown_;        // no Help
  EXPECT_FALSE(Shows("[1040]")) << shown_;
  EXPECT_FALSE(Shows("== closed")) << shown_;  // Cancel ended the process
}

TEST_F(SetupProgram, PickingALanguageReloadsTheCaptions) {
  // The script picks an entry of the language list and then simply ends; Setup still exits with 0.
  ASSERT_EQ(RunSetup("select 1050 3\n"), 0);
  EXPECT_TRUE(Shows("[1049]  label     \"  Terminer\"")) << shown_;
  EXPECT_TRUE(Shows("\"Suivant >\"")) << shown_;
}

TEST(SetupPackage, HoldsEveryFileTheDriverManagerCopies) {
  // The loop keeps the temporary profile alive because it names a data member directly. A function
  // that returned a reference to the list would not do so, and the loop would read a destroyed
  // object.
  for (const auto& file : CModelProfile(u"D4710LW").ManagerFiles) {
    EXPECT_TRUE(fs::is_regular_file(kPackage / Utf16ToUtf8(file))) << Utf16ToUtf8(file);
  }
  for (const char* file : {"print/pc/amd64/ScanInstall.exe", "Setup.exe"}) {
    EXPECT_TRUE(fs::is_regular_file(kPackage / file)) << file;
  }
  // The built deliverables, not placeholders.
  EXPECT_EQ(fs::file_size(kPackage / "print/pc/amd64/D4710LW_DRV.DLL"), fs::file_size(BinDir() / "D4710LW_DRV.dll"));
  const std::string dat = ReadHostFile(kPackage / "print/file/D4710LW_INSTALL.DAT").value_or("");
  // Stops the test on a short or absent file, so that the comparison below has four bytes to look
  // at.
  ASSERT_GE(dat.size(), 4u);
  // The length is given because the text holds a zero byte, at which the string would otherwise
  // end after three bytes.
  EXPECT_EQ(dat.substr(0, 4), std::string("\xFF\xFE;\0", 4));  // UTF-16LE with its byte-order mark
}

}  // namespace
