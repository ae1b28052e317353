// A WLAN tool installed in a fresh simulated machine: its folder with dev.ini
// and the seven language libraries, printers in the spooler and, when asked,
// the simulated printer on the USB bus. For the start-up and dialog suites.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/devices/sim/device_tree.h"
#include "platform/devices/sim/sim_printer_state.h"
#include "platform/spooler/sim/spooler_admin.h"
#include "platform/ui/resources.h"
#include "platform/ui/sim/scripted_host.h"
#include "platform/ui/sim/testing.h"
#include "platform/win/files.h"
#include "platform/win/process/sim/started_programs.h"
#include "platform/win/sim/host_files.h"
#include "platform/win/sim/testing.h"
#include "wlan/dev_ini.h"
#include "wlan/main_dialog.h"
#include "wlan/resources.h"

inline constexpr char16_t kToolPath[] = u"C:\\Tool\\D4710LW_WifiPrep.exe";
inline constexpr char kLibraries[][12] = {"Chinese", "English", "Russian", "French", "Spanish", "Turkish", "Arabic"};

// A file of the source tree. The header's own path (__FILE__) may be relative
// to where it was compiled, and the tests change their current folder.
inline std::string ReadSourceFile(const std::string& relative) {
  return ReadHostFile(std::filesystem::path(D47_SOURCE_DIR) / relative).value_or("");
}

// The text of a language library as the build places it beside the tool.
inline std::string LanguageLibraryText(const std::string& language) {
  if (language == "Chinese") return ReadSourceFile("wlan/lang/builtin.rc") + ReadSourceFile("wlan/lang/about_zh.rc");
  return ReadSourceFile("wlan/lang/" + language + ".rc");
}

class ToolMachine {
 public:
  ToolMachine() {
    ResetUiForTesting();
    ResetStartedProcessesForTesting();
    SetToolModulePathForTesting(kToolPath);
    folder_ = root_.path() / "C" / "Tool";
    std::filesystem::create_directories(folder_);
    for (const char* name : kLibraries) Write(std::string(name) + ".dll", LanguageLibraryText(name));
    WriteDevIni("[Language]\nWifiPrep=2\n[DeviceList]\nD4710LW=1\n[D4710LW]\nvid=d471\npid=004D\n");
  }
  ~ToolMachine() {
    ResetUiForTesting();
    ResetStartedProcessesForTesting();
  }

  void Write(const std::string& name, const std::string& text) { std::ofstream(folder_ / name, std::ios::binary) << text; }
  void WriteDevIni(const std::string& text) { Write("dev.ini", text); }
  std::string ReadDevIni() const { return ReadHostFile(folder_ / "dev.ini").value_or(""); }
  void Remove(const std::string& name) { std::filesystem::remove(folder_ / name); }
  void AddPrinter(const std::u16string& name, const std::u16string& driver) {
    SpoolerAddPrinter(SpoolerPrinter{name, driver, u"USB001", 0, {}});
  }
  // The simulated printer answering on a USB printer with these ids.
  void AttachPrinter(const SimPrinterState& state, const std::u16string& vid = u"D471",
                     const std::u16string& pid = u"004D") {
    DeviceNode node = MakeUsbPrinterNode(vid, pid, u"0001");
    node.simulatedPrinter = u"P1";
    AddOrReplaceDevice(node);
    SaveSimPrinter(u"P1", state);
  }
  SimPrinterState Printer() const { return LoadSimPrinter(u"P1"); }

  const std::filesystem::path& Folder() const { return folder_; }
  ScriptedHost host;

 private:
  ScopedMachineRoot root_;
  std::filesystem::path folder_;
};

// The main dialog over such a tool, with the built-in (Chinese) texts and a
// printer whose driver serves the model, driven directly.
class MainDialogFixture : public testing::Test {
 protected:
  void SetUp() override {
    tool.AddPrinter(u"Printer", u"D4710LW");
    RegisterProgramResources(BuiltInResourceText());
  }

  void Open() {
    scoped = std::make_unique<ScopedUiHost>(tool.host);
    dialog = std::make_unique<Cradio_wizardDlg>();
    ASSERT_TRUE(dialog->Create());
  }

  CWnd& Item(int id) { return *dialog->GetDlgItem(id); }
  bool Enabled(int id) { return Item(id).IsWindowEnabled(); }
  bool Visible(int id) { return Item(id).IsWindowVisible(); }
  bool Checked(int id) { return dialog->IsDlgButtonChecked(id) == BST_CHECKED; }
  std::u16string Text(int id) { return dialog->GetDlgItemTextW(id); }
  CComboBox& List(int id) { return static_cast<CComboBox&>(Item(id)); }
  std::vector<std::u16string> Boxes() {
    std::vector<std::u16string> texts;
    for (const auto& box : tool.host.messageBoxes) texts.push_back(box.text);
    return texts;
  }

  ToolMachine tool;
  std::unique_ptr<ScopedUiHost> scoped;
  std::unique_ptr<Cradio_wizardDlg> dialog;
};
