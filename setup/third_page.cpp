/*
 * Lets the user pick the local or the network printer and, before a local one is added, checks
 * that it is connected. InstallLocal and InstallNetwork follow the two boxes, and
 * PostChoiceButtons offers Next when either is set. OnSetActive fits the boxes to the wizard's
 * Mode and to the printers present. OnWizardNext locks the buttons while it checks, and Refuse
 * unlocks them and keeps the page.
 */
#include "setup/third_page.h"

#include "platform/ui/messages.h"
#include "platform/ui/message_box.h"
#include "platform/ui/top_windows.h"
#include "platform/win/clock.h"
#include "setup/driver.h"
#include "setup/device_tree_update.h"
#include "setup/install_sheet.h"
#include "setup/install_texts.h"
#include "setup/print_driver.h"

namespace {

constexpr DWORD kDeviceSettleMs = 5000;
constexpr DWORD kWindowCloseMs = 3000;

}  // namespace

C3rdPage::C3rdPage() : CInstallPage(108, IDC_STEP_SELECT) {
  MapCommand(BN_CLICKED, IDC_LOCAL, &C3rdPage::OnBnClickedLocal);
  MapCommand(BN_CLICKED, IDC_NETWORK, &C3rdPage::OnBnClickedNetwork);
}

void C3rdPage::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Check(pDX, IDC_LOCAL, InstallLocal);
  DDX_Check(pDX, IDC_NETWORK, InstallNetwork);
}

BOOL C3rdPage::OnSetActive() {
  SetLoadedStepCaptions();
  SetLoadedButtonCaptions();
  PostChoiceButtons();
  CWnd* local = GetDlgItem(IDC_LOCAL);
  CWnd* network = GetDlgItem(IDC_NETWORK);
  if (local == nullptr || network == nullptr) return CPropertyPage::OnSetActive();
  // Undoes what an earlier visit may have left, such as a box disabled or hidden for the other
  // mode.
  local->EnableWindow(TRUE);
  network->EnableWindow(TRUE);
  network->ShowWindow(SW_SHOW);
  SetDlgItemTextW(IDC_SEARCH_STATUS, u"");
  const CInstallSheet& wizard = Wizard();
  if (wizard.Mode == 1) {
    local->SetWindowTextW(g_InstallTexts[IT_inslocalp]);
    network->SetWindowTextW(g_InstallTexts[IT_insnetp]);
    // A local printer that is already there cannot be added again.
    if (wizard.LocalPrinterPresent != 0) local->EnableWindow(FALSE);
  } else if (wizard.Mode == 2) {
    // The removal takes both drivers away; only the local box is offered.
    local->SetWindowTextW(g_InstallTexts[IT_uninslocalp]);
    network->SetWindowTextW(g_InstallTexts[IT_uninsnetp]);
    network->ShowWindow(SW_HIDE);
    if (wizard.NetPrinterPresent == 0) network->EnableWindow(FALSE);
  }
  return CPropertyPage::OnSetActive();
}

void C3rdPage::PostChoiceButtons() {
  PostWizardButtons(InstallLocal != 0 || InstallNetwork != 0 ? kBackAndNext : kBackOnly);
}

void C3rdPage::OnBoxClicked(int clicked, int other) {
  const CWnd* otherBox = GetDlgItem(other);
  // The boxes exclude each other, so checking one clears the other. A disabled box keeps its
  // state, which is why the description below allows for both.
  if (IsDlgButtonChecked(clicked) == BST_CHECKED && otherBox != nullptr && otherBox->IsWindowEnabled()) {
    CheckDlgButton(other, BST_UNCHECKED);
  }
  // Read back from the boxes after the change, so the fields agree with the screen before the
  // buttons are chosen.
  InstallLocal = IsDlgButtonChecked(IDC_LOCAL) == BST_CHECKED ? 1 : 0;
  InstallNetwork = IsDlgButtonChecked(IDC_NETWORK) == BST_CHECKED ? 1 : 0;
  PostChoiceButtons();
  std::u16string description;
  if (InstallLocal != 0) description += g_InstallTexts[IT_forlocalp];
  if (InstallNetwork != 0) description += g_InstallTexts[IT_fornetp];
  SetDlgItemTextW(IDC_DESCRIPTION, description);
}

void C3rdPage::OnBnClickedLocal() { OnBoxClicked(IDC_LOCAL, IDC_NETWORK); }

void C3rdPage::OnBnClickedNetwork() { OnBoxClicked(IDC_NETWORK, IDC_LOCAL); }

LRESULT C3rdPage::OnWizardBack() {
  CInstallSheet& wizard = Wizard();
  // With 1 and 0, or 0 and 1, the default step goes back to page 2; with 1 and 1, or 0 and 0, page
  // 2 is passed over.
  const bool bothSame = (wizard.LocalPrinterPresent == 1 && wizard.NetPrinterPresent == 1) ||
                        (wizard.LocalPrinterPresent == 0 && wizard.NetPrinterPresent == 0);
  // Page 2 made active, the default step leads back to page 1.
  if (bothSame) wizard.SetActivePage(&wizard.Page2);
  return 0;
}

LRESULT C3rdPage::Refuse(int text) {
  MessageBoxW(g_InstallTexts[text], u"Setup", MB_ICONWARNING);
  if (CWnd* cancel = SheetButton(IDCANCEL)) cancel->EnableWindow(TRUE);
  // The warning asks the user to connect the printer and try again: Next and
  // Back come back, and the search is no longer under way.
  PostChoiceButtons();
  SetDlgItemTextW(IDC_SEARCH_STATUS, u"");
  // -1 keeps the wizard on this page.
  return -1;
}

bool C3rdPage::LocalPrinterConnected() {
  CPrintDriver driver;
  driver.DetectPlatform();
  // Only kDeviceNotFound counts as not connected; any other result lets the wizard go on.
  if (driver.FindUsbPort() != kDeviceNotFound) return true;
  SetDlgItemTextW(IDC_SEARCH_STATUS, g_InstallTexts[IT_update]);
  // The first search found nothing, so the devices are enumerated again and given time to settle
  // before the port is looked for a second and last time.
  ReenumerateAndWait(kDeviceSettleMs);
  Sleep(kDeviceSettleMs);
  // An empty title would name any untitled window of another program.
  const std::u16string_view title = g_InstallTexts[IT_findfw];
  if (!title.empty()) {
    if (const HWND window = FindWindowW(nullptr, g_InstallTexts[IT_findfw])) {
      // SendMessageW returns once the window has handled the request; the wait after it gives the
      // window time to go.
      SendMessageW(window, WM_CLOSE, 0, 0);
      CDriver::PumpWait(kWindowCloseMs);
    }
  }
  if (driver.FindUsbPort() == kDeviceNotFound) return false;
  SetDlgItemTextW(IDC_SEARCH_STATUS, u"");
  return true;
}

LRESULT C3rdPage::OnWizardNext() {
  // Locked before the check, which can take many seconds, so that the user cannot leave the page
  // meanwhile. Within this page only Refuse unlocks Cancel again.
  PostWizardButtons(kNoButtons);
  if (CWnd* cancel = SheetButton(IDCANCEL)) cancel->EnableWindow(FALSE);
  if (InstallLocal == 0 && InstallNetwork == 0) return Refuse(IT_nosel);
  // Only adding a local printer needs it connected; removal and the network choice go on without
  // the search.
  if (Wizard().Mode == 1 && InstallLocal != 0 && !LocalPrinterConnected()) return Refuse(IT_notfindas);
  return 0;
}
