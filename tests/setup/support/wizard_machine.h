// The installer's wizard on a simulated machine: the sheet with its five
// pages, run by a scripted user, as the application's main window. Every
// text is its own key ("nosel", "findfw", ...), so that what a page shows
// names the text it chose; the system locale loads no language over them.
#pragma once

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "platform/ui/app.h"
#include "platform/ui/messages.h"
#include "platform/ui/resources.h"
#include "platform/ui/sim/host.h"
#include "platform/ui/sim/input.h"
#include "platform/ui/sim/scripted_host.h"
#include "platform/ui/sim/testing.h"
#include "platform/win/services/sim/services_sim.h"
#include "platform/win/sim/system_settings.h"
#include "setup/install_sheet.h"
#include "setup/setup_resources.h"
#include "tests/setup/support/driver_machine.h"

class WizardMachine : public DriverMachine {
 protected:
  WizardMachine() {
    ResetUiForTesting();
    RegisterProgramResources(SetupResourceText());
    SetUiHost(&host_);
    app_.emplace();
    SetSimulatedLocale(1025);
    for (int i = 0; i < kInstallTextCount; ++i) SetText(i, InstallTextKey(i));
  }
  ~WizardMachine() override {
    sheet_.reset();
    app_.reset();
    ResetUiForTesting();
    for (int i = 0; i < kInstallTextCount; ++i) g_InstallTexts[i][0] = 0;
  }

  // The spooler is stopped and its start hangs: every printer query fails.
  static void HangSpooler() {
    UpdateServices([](std::vector<ServiceRecord>& services) {
      for (ServiceRecord& s : services) {
        if (s.name == u"Spooler") {
          s.state = SERVICE_STOPPED;
          s.script = ServiceScript{600000, 1000, true, false};
        }
      }
      return TRUE;
    });
  }

  static void SetText(int id, std::u16string_view text) {
    CopyTerminated(text, g_InstallTexts[id], kInstallTextChars);
  }

  // A sheet that starts on page `start` (0 to 4) with the state the pages
  // before would have left; `prepare` sets that state before it runs.
  CInstallSheet& Sheet(UINT start = 0) {
    sheet_.emplace(u"D4710LW Driver installer", nullptr, start);
    sheet_->m_psh.dwFlags |= PSH_WIZARD;
    app_->m_pMainWnd = &*sheet_;
    return *sheet_;
  }
  // Runs the sheet with the user's actions; the address dialog, when it
  // comes, runs `address`.
  void Run(const std::function<void(CDialog&)>& script,
           const std::function<void(CDialog&)>& address = nullptr) {
    if (!sheet_) Sheet();
    host_.modalScripts.clear();
    host_.modalScripts.push_back(script);
    if (address) host_.modalScripts.push_back(address);
    sheet_->DoModal();
  }

  // A click, after which the posted button states apply.
  static void Click(CDialog& dialog, int id) {
    ClickControl(dialog, id);
    DispatchQueuedMessages();
  }
  // Lets page 4's timer fall due, which runs the job.
  void LetTheJobRun() {
    clock_.Advance(kJobDelayMs);
    DispatchQueuedMessages();
  }

  // The pauses asked of Sleep since the first `from`.
  std::vector<DWORD> SleepsSince(size_t from) const {
    const std::vector<DWORD> all = clock_.Sleeps();
    return std::vector<DWORD>(all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end());
  }
  int ActivePage() const { return sheet_->GetActiveIndex(); }
  std::u16string Text(int id) const { return sheet_->GetActivePage()->GetDlgItemTextW(id); }
  bool Enabled(int id) const { return sheet_->CDialog::GetDlgItem(id)->IsWindowEnabled() != FALSE; }
  bool Visible(int id) const { return sheet_->CDialog::GetDlgItem(id)->IsWindowVisible() != FALSE; }
  bool Checked(int id) const { return sheet_->GetActivePage()->IsDlgButtonChecked(id) == BST_CHECKED; }
  // "BN" for the sheet's Back and Next as they are enabled: "B-", "-N", "--".
  std::string Buttons() const {
    return std::string(Enabled(ID_WIZBACK) ? "B" : "-") + (Enabled(ID_WIZNEXT) ? "N" : "-");
  }

  ScriptedHost host_;
  std::optional<CWinApp> app_;
  std::optional<CInstallSheet> sheet_;
};
