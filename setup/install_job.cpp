// The installation job of page 4: remove both print drivers, or install the
// local printer with its scanner and/or the chosen network printers, then
// show the outcome.
#include <algorithm>
#include <string>

#include "setup/driver.h"
#include "setup/fourth_page.h"
#include "setup/install_sheet.h"
#include "setup/install_texts.h"
#include "setup/ip_address_dlg.h"
#include "setup/print_driver.h"
#include "setup/scan_driver.h"
#include "platform/win/strings.h"

namespace {

constexpr DWORD kCleanUpPauseMs = 1000;

// An installation result that the outcome names as a failure.
bool InstallFailed(DWORD result) { return result != 0 && result != kVersionNotSupported && result != kStepNotRun; }
bool RemovalFailed(DWORD result) { return result != 0 && result != kStepNotRun; }

}  // namespace

void C4thPage::SetLine(int id, std::u16string_view text) { SetDlgItemTextW(id, text); }

void C4thPage::Wire(CDriver& driver) {
  driver.SetStatusWnd(GetDlgItem(IDC_STATUS_LINE));
  driver.SetDetailWnds(GetDlgItem(IDC_DETAIL_LINE1), GetDlgItem(IDC_DETAIL_LINE2));
  driver.SetProgressCtrl(dynamic_cast<CProgressCtrl*>(GetDlgItem(IDC_PROGRESS)));
}

void C4thPage::ResetProgress() {
  if (auto* bar = dynamic_cast<CProgressCtrl*>(GetDlgItem(IDC_PROGRESS))) bar->SetPos(0);
}

void C4thPage::RunJob() {
  CPrintDriver local;
  CPrintDriver network;
  CScanDriver scan;
  JobResults results;
  const CInstallSheet& wizard = Wizard();
  // The clean-up after a failure: its notice on top while it runs. The
  // removals clear the lines as they end; the failure is written again, so
  // that a failure without a verdict of its own (an unsupported Windows)
  // still shows.
  auto cleanUp = [&](int failureText, auto&& rollBack) {
    JobFailed = true;
    SetLine(IDC_STATUS_LINE, g_InstallTexts[failureText]);
    SetLine(IDC_TOP_LINE, g_InstallTexts[IT_clring]);
    CDriver::PumpWait(kCleanUpPauseMs);
    rollBack();
    SetLine(IDC_STATUS_LINE, g_InstallTexts[failureText]);
    SetLine(IDC_TOP_LINE, u"");
  };

  local.DetectPlatform();
  if (wizard.Mode == 2) {
    Wire(local);
    results.localRemoval = local.UninstallPrintDriver(kLocalBuild);
    ResetProgress();
    Wire(network);
    results.networkRemoval = network.UninstallPrintDriver(kNetworkBuild);
    ResetProgress();
  } else {
    if (wizard.Page3.InstallLocal != 0) {
      Wire(scan);
      if (scan.IsScannerPresent() == 1) scan.InstallScanDriver(kLocalBuild);
      Wire(local);
      results.localInstall = local.InstallPrintDriver(kLocalBuild);
      if (results.localInstall != 0) {
        // Only what this installation added goes: printers of the network
        // driver, or local ones there before, stay.
        cleanUp(IT_localpfail, [&] {
          local.RollBackPrintDriver(kLocalBuild);
          scan.UninstallScanDriver(kLocalBuild);
        });
      }
      ResetProgress();
    }
    network.DetectPlatform();
    if (wizard.Page3.InstallNetwork != 0) {
      Wire(network);
      CIPAddressDlg dialog(nullptr, ChosenDevices);
      SetLine(IDC_STATUS_LINE, g_InstallTexts[IT_ipfindering]);
      network.DiscoverNetworkPrinters();
      SetLine(IDC_STATUS_LINE, u" ");
      dialog.DoModal();
      Wire(network);
      for (const std::u16string& entry : ChosenDevices) {
        const size_t length = std::min(entry.size(), std::size(network.PortName) - 1);
        std::copy_n(entry.begin(), length, network.PortName);
        network.PortName[length] = 0;
        // A failed entry takes away what it added, not the printers of
        // the entries before it.
        network.RememberPrinters();
        results.networkInstall = network.AddTcpIpPort();
        if (results.networkInstall == 0) results.networkInstall = network.InstallPrintDriver(kNetworkBuild);
        if (results.networkInstall == 0) continue;
        cleanUp(IT_netpfail, [&] { network.RollBackPrintDriver(kNetworkBuild); });
      }
    }
    ResetProgress();
  }
  ShowOutcome(results, local);
  PostWizardButtons(kNextOnly);
}

void C4thPage::ShowFailure(int statusText, int detailText, DWORD result) {
  if (statusText >= 0) SetLine(IDC_STATUS_LINE, g_InstallTexts[statusText]);
  SetLine(IDC_DETAIL_LINE1, g_InstallTexts[detailText]);
  SetLine(IDC_TOP_LINE, u"");
  SetLine(IDC_DETAIL_LINE2, Utf8ToUtf16(std::to_string(result)));
}

void C4thPage::ShowOutcome(const JobResults& results, CPrintDriver& local) {
  const auto& [localInstall, networkInstall, localRemoval, networkRemoval] = results;
  if (CWnd* bar = GetDlgItem(IDC_PROGRESS)) bar->ShowWindow(SW_HIDE);
  if (localInstall == 0) SetLine(IDC_STATUS_LINE, g_InstallTexts[IT_localpsus]);
  if (InstallFailed(localInstall)) ShowFailure(IT_localpfail, IT_errcode, localInstall);
  if (networkInstall == 0) SetLine(IDC_DETAIL_LINE1, g_InstallTexts[IT_netpsus]);
  if (InstallFailed(networkInstall)) ShowFailure(-1, IT_netpfail, networkInstall);
  if (RemovalFailed(localRemoval)) ShowFailure(IT_localuninsfail, IT_errcode, localRemoval);
  if (networkRemoval == 0) {
    SetLine(IDC_DETAIL_LINE1, g_InstallTexts[IT_netuninssus]);
    local.DeleteMonitorShortcuts();
    local.DeleteMonitorFiles();
    local.DeleteWlanToolShortcuts();
  } else if (RemovalFailed(networkRemoval)) {
    SetLine(IDC_DETAIL_LINE1, g_InstallTexts[IT_netuninsfail]);
  }
  if (RemovalFailed(localRemoval) || RemovalFailed(networkRemoval)) JobFailed = true;
}
