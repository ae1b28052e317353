/*
 * Shows the devices stored by discovery as check box rows and turns the user's choice into device
 * entries. Filling the list puts each raw entry into the second column, and the OK handler reads
 * that same column back, so the two must agree. Results go straight into the caller's vector,
 * which must outlive the dialog.
 */
#include "setup/ip_address_dlg.h"

#include "platform/ui/message_box.h"
#include "platform/win/process_exit.h"
#include "setup/install_texts.h"
#include "setup/model_profile.h"
#include "setup/net_devices.h"
#include "setup/printer_address.h"

CIPAddressDlg::CIPAddressDlg(CWnd* parent, std::vector<std::u16string>& chosenDevices)
    : CDialog(IDD_IP_ADDRESS, parent), chosenDevices_(chosenDevices) {
  MapCommand(BN_CLICKED, IDOK, &CIPAddressDlg::OnBnClickedOk);
  MapCommand(BN_CLICKED, IDCANCEL, &CIPAddressDlg::OnBnClickedCancel);
}

void CIPAddressDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  SetDlgItemTextW(IDOK, g_InstallTexts[IT_okk]);
  SetDlgItemTextW(IDCANCEL, g_InstallTexts[IT_cancel]);
  SetDlgItemTextW(IDC_IP_LABEL, g_InstallTexts[IT_ipinput]);
  CListCtrl* list = nullptr;
  DDX_Control(pDX, IDC_DEVICE_LIST, list);
  if (list != nullptr) FillDeviceList(*list);
}

void CIPAddressDlg::FillDeviceList(CListCtrl& list) {
  // The check box style must stay set, because OnBnClickedOk finds the chosen rows by their check
  // marks.
  list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_CHECKBOXES);
  list.DeleteAllItems();
  RECT client{};
  list.GetClientRect(&client);
  const int half = (client.right - client.left) / 2;
  list.InsertColumn(0, g_InstallTexts[IT_name], LVCFMT_LEFT, half);
  list.InsertColumn(1, g_InstallTexts[IT_domain], LVCFMT_LEFT, half);
  for (const std::u16string& entry : SplitNetDevices(ReadNetDevices(NetParamFile()))) {
    const int row = list.InsertItem(list.GetItemCount(), g_Profile.NetDriverName);
    list.SetItemText(row, 1, entry);
  }
  if (list.GetItemCount() == 0) SetDlgItemTextW(IDC_NOTHING_FOUND, g_InstallTexts[IT_addiping]);
}

void CIPAddressDlg::OnBnClickedOk() {
  bool anyChecked = false;
  if (auto* list = dynamic_cast<CListCtrl*>(GetDlgItem(IDC_DEVICE_LIST))) {
    for (int row = 0; row < list->GetItemCount(); ++row) {
      if (!list->GetCheck(row)) continue;
      chosenDevices_.push_back(list->GetItemText(row, 1));
      anyChecked = true;
    }
  }
  BYTE fields[4] = {};
  auto* address = dynamic_cast<CIPAddressCtrl*>(GetDlgItem(IDC_IP_ADDRESS));
  // GetAddress returns how many fields are filled in, so 192.168.1 with a blank last field gives 3
  // and counts as incomplete.
  const bool complete = address != nullptr && address->GetAddress(fields[0], fields[1], fields[2], fields[3]) == 4;
  if (!complete && !anyChecked) {
    MessageBoxW(g_InstallTexts[IT_addiperr], g_InstallTexts[IT_warm], MB_ICONWARNING);
    return;
  }
  // Only a complete address names a host: a partial one would make a port
  // for another printer, a blank one the entry "()".
  const std::u16string typed = complete ? address->GetWindowTextW() : std::u16string();
  if (complete && IsPrinterAddress(typed)) chosenDevices_.push_back(typed + u"(" + typed + u")");
  CDialog::OnOK();
}

// The process ends here, so the caller never gets a cancel result to handle.
void CIPAddressDlg::OnBnClickedCancel() { ExitProcess(0); }
