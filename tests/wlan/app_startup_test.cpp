/*
 * Runs the tool's start-up against a simulated machine and checks what a person would meet: a
 * dialog, a warning or nothing. A test sets the machine up through ToolMachine, queues a script
 * for the modal dialog and calls InitInstance, which plays that script before it returns. Results
 * come from the host's record of boxes and dialog templates, from the started processes and from
 * values the script copied out. The host's records add up over several starts in one test unless
 * it clears them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/dialog.h"
#include "platform/ui/sim/input.h"
#include "platform/win/errors.h"
#include "platform/win/handles.h"
#include "platform/win/process/sim/started_programs.h"
#include "platform/win/sync.h"
#include "tests/wlan/app_test_tool.h"
#include "wlan/app.h"
#include "wlan/language.h"
#include "wlan/main_dialog.h"
#include "wlan/model_list.h"

namespace {

// Start may be called several times in one test; the machine stays, so a later call sees the
// dev.ini the earlier one left.
class AppStartupTest : public testing::Test {
 protected:
  // Runs the tool's start-up; the dialog, when it comes, runs `script`.
  void Start(ScriptedHost::ModalScript script = nullptr) {
    ScopedUiHost scoped(tool.host);
    // Queued before InitInstance, since the dialog runs inside that call. A null script suits a
    // start that shows no dialog or needs nothing read from it.
    if (script) tool.host.modalScripts.push_back(std::move(script));
    Cradio_wizardApp app;
    // False is also the result after a dialog was shown: as in MFC's dialog programs, it means
    // that no message loop should follow, so it does not tell success from failure.
    EXPECT_FALSE(app.InitInstance());
    language = app.Language();
  }

  ToolMachine tool;
  int language = 0;
  std::u16string caption;
};

TEST_F(AppStartupTest, AnyMissingFileStopsTheToolWithAWarning) {
  for (std::string missing : {"dev.ini", "Chinese.dll", "Arabic.dll"}) {
    ToolMachine machine;
    machine.Remove(missing);
    ScopedUiHost scoped(machine.host);
    Cradio_wizardApp app;
    EXPECT_FALSE(app.InitInstance());
    EXPECT_TRUE(machine.host.modalTemplates.empty()) << missing;
    ASSERT_EQ(machine.host.messageBoxes.size(), 1u) << missing;
    EXPECT_EQ(machine.host.messageBoxes[0].text, u"Some files of WifiPrep TOOL are missing!");
    EXPECT_EQ(machine.host.messageBoxes[0].caption, u"Warning");
    EXPECT_EQ(machine.host.messageBoxes[0].owner, nullptr);
  }
}

// A missing key and an invalid value differ: without WifiPrep the tool takes 1, Chinese, but 0, 8
// and abc give 2, English.
TEST_F(AppStartupTest, TheStoredLanguageChoosesTheLibraryAndTheListEntry) {
  struct Case {
    const char* devIni;
    int language;
    std::u16string caption;
  };
  const Case cases[] = {
      {"[Other]\n", 1, u"H&Q-7485 Series WLAN工具"},
      {"[Language]\nWifiPrep=1\n", 1, u"H&Q-7485 Series WLAN工具"},
      {"[Language]\nWifiPrep=3\n", 3, u"Средство WLAN для H&Q-7485 Series"},
      {"[Language]\nWifiPrep=7\n", 7, u"أداة WLAN لسلسلة H&Q-7485"},
      {"[Language]\nWifiPrep=0\n", 2, u"H&Q-7485 Series WLAN Tool"},
      {"[Language]\nWifiPrep=8\n", 2, u"H&Q-7485 Series WLAN Tool"},
      {"[Language]\nWifiPrep=abc\n", 2, u"H&Q-7485 Series WLAN Tool"},
  };
  for (const Case& c : cases) {
    tool.WriteDevIni(c.devIni);
    // GetCurSel gives -1 for no selection, so -2 marks a script that never ran.
    int selection = -2;
    Start([&](CDialog& dialog) {
      caption = dialog.GetWindowTextW();
      selection = static_cast<CComboBox*>(dialog.GetDlgItem(kLanguageList))->GetCurSel();
    });
    EXPECT_EQ(language, c.language) << c.devIni;
    EXPECT_EQ(caption, c.caption) << c.devIni;
    EXPECT_EQ(selection, c.language - 1) << c.devIni;
  }
}

// The language number and the texts part ways here: the number stays 2 as dev.ini says, while
// captions and strings fall back to the built-in ones.
TEST_F(AppStartupTest, ALibraryThatDoesNotLoadLeavesTheBuiltInChineseDialog) {
  tool.Write("English.dll", "not a resource library \"");
  Start([&](CDialog& dialog) { caption = dialog.GetWindowTextW(); });
  EXPECT_EQ(language, 2);
  EXPECT_EQ(caption, u"H&Q-7485 Series WLAN工具");
  EXPECT_EQ(LoadResourceString(kTextWelcome), u"欢迎使用");
}

TEST_F(AppStartupTest, TheLibraryIsTakenOnlyFromTheToolsFolder) {
  std::ofstream(tool.Folder().parent_path() / "English.dll")
      << "DIALOG 102\n CAPTION \"Planted\"\nEND\n";  // the current directory
  tool.Write("English.dll", "DIALOG 102\n CAPTION \"Beside the tool\"\nEND\n");
  Start([&](CDialog& dialog) { caption = dialog.GetWindowTextW(); });
  EXPECT_EQ(caption, u"Beside the tool");
}

// The mutex name ends in the language number, so two starts collide only when their languages
// match.
TEST_F(AppStartupTest, OneInstancePerLanguage) {
  HANDLE english = CreateMutexW(nullptr, FALSE, u"D4710LW_WifiPrep.exe_2");
  ASSERT_NE(english, nullptr);
  Start();
  EXPECT_TRUE(tool.host.modalTemplates.empty());
  EXPECT_TRUE(tool.host.messageBoxes.empty()) << "a second start ends without a word";

  // English stays held while language 4 starts, whose name would end in _4.
  tool.WriteDevIni("[Language]\nWifiPrep=4\n");
  Start();
  EXPECT_EQ(tool.host.modalTemplates, std::vector<UINT>{IDD_RADIO_WIZARD_DIALOG});
  CloseHandle(english);
}

// M1 has two serving printers and appears once. M2 has no printer, M3 has the value 2 instead of
// 1, M4's driver ends in _USB and M5's differs in case, so they drop out. M6 comes last though its
// printer was added first.
TEST_F(AppStartupTest, ModelsAreOfferedInFileOrderWhenTheirDriverIsInstalled) {
  tool.WriteDevIni(
      "[DeviceList]\nM1=1\nM2=1\nM3=2\nM4=1\nM5=1\nM6=1\n"
      "[M1]\nvid=1\n");
  tool.AddPrinter(u"P6", u"M6_WLAN");
  tool.AddPrinter(u"P1", u"M1");
  tool.AddPrinter(u"P1 network", u"M1_NET");
  tool.AddPrinter(u"P3", u"M3");
  tool.AddPrinter(u"P4", u"M4_USB");
  tool.AddPrinter(u"P5", u"m5");
  EXPECT_EQ(BuildModelList(), (std::vector<std::u16string>{u"M1", u"M6"}));

  struct Case {
    std::u16string driver;
    bool serves;
  };
  const Case cases[] = {{u"M", true},       {u"M_NET", true}, {u"M_WLAN", true}, {u"M_wlan", false},
                        {u"M_NETX", false}, {u"MX", false},   {u"m", false},     {u"", false}};
  for (const Case& c : cases) EXPECT_EQ(DriverServesModel(c.driver, u"M"), c.serves) << c.driver.size();
}

TEST_F(AppStartupTest, ChoosingAnotherLanguageRewritesDevIniAndStartsTheToolAgain) {
  tool.WriteDevIni("[Language]\nWifiPrep=2\n");
  bool restarted = true;
  Start([&](CDialog& dialog) {
    SelectItem(dialog, kLanguageList, 1);  // English again: nothing happens
    EXPECT_FALSE(dialog.IsEnded());
    EXPECT_TRUE(StartedProcesses().empty());
    SelectItem(dialog, kLanguageList, 3);
    restarted = static_cast<Cradio_wizardDlg&>(dialog).RestartRequested();
  });
  EXPECT_TRUE(restarted);
  EXPECT_EQ(tool.ReadDevIni(), "[Language]\nWifiPrep=4\n");
  ASSERT_EQ(StartedProcesses().size(), 1u);
  EXPECT_EQ(StartedProcesses()[0].verb, u"OPEN");
  EXPECT_EQ(StartedProcesses()[0].file, kToolPath);
  // No parameters: the new instance learns its language from dev.ini alone.
  EXPECT_EQ(StartedProcesses()[0].parameters, u"");

  // The new instance, in French, starts beside nothing that holds its name.
  Start([&](CDialog& dialog) { caption = dialog.GetWindowTextW(); });
  EXPECT_EQ(language, 4);
  EXPECT_EQ(caption, u"Outil WLAN H&Q-7485 Series");
  EXPECT_EQ(tool.host.modalTemplates.size(), 2u);
}

TEST_F(AppStartupTest, ALanguageThatCannotBeStoredIsSaidSoAndTheToolStays) {
  struct Case {
    const char* what;
    // Run after a good dev.ini is written, so each case starts alike.
    std::function<void()> breakDevIni;
    std::u16string message;  // in the language the tool runs in
    int selection;           // the list names that language again
  };
  const Case cases[] = {
      {"read-only",
       [&] { std::filesystem::permissions(tool.Folder() / "dev.ini", std::filesystem::perms::owner_read); },
       u"The language could not be stored: dev.ini cannot be written.", 1},
      // The start-up check lets a folder pass, since something of that name
      // is there; nothing can be read from it, so the tool runs in Chinese.
      {"a folder",
       [&] {
         // create_directory cannot turn an existing file into a folder, so the file goes first.
         tool.Remove("dev.ini");
         std::filesystem::create_directory(tool.Folder() / "dev.ini");
       },
       u"无法保存语言设置：无法写入 dev.ini。", 0},
  };
  for (const Case& c : cases) {
    tool.WriteDevIni("[Language]\nWifiPrep=2\n");
    c.breakDevIni();
    tool.host.messageBoxes.clear();
    // These start at values the checks reject, so a script that never ran fails the test.
    bool ended = true;
    bool restarted = true;
    int selection = -1;
    Start([&](CDialog& dialog) {
      SelectItem(dialog, kLanguageList, 3);
      ended = dialog.IsEnded();
      restarted = static_cast<Cradio_wizardDlg&>(dialog).RestartRequested();
      selection = static_cast<CComboBox*>(dialog.GetDlgItem(kLanguageList))->GetCurSel();
    });
    EXPECT_FALSE(ended) << c.what;
    EXPECT_FALSE(restarted) << c.what;
    EXPECT_TRUE(StartedProcesses().empty()) << c.what;
    ASSERT_EQ(tool.host.messageBoxes.size(), 1u) << c.what;
    EXPECT_EQ(tool.host.messageBoxes[0].text, c.message) << c.what;
    EXPECT_EQ(selection, c.selection) << c.what;
    // The next case writes dev.ini anew, which a leftover folder or read-only file would prevent.
    std::filesystem::permissions(tool.Folder() / "dev.ini", std::filesystem::perms::owner_all);
    std::filesystem::remove_all(tool.Folder() / "dev.ini");
  }
}

}  // namespace
