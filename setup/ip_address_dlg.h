// The address dialog: the network printers discovery found, each with a
// check box, and an address the user may type instead or as well.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/dialog.h"

constexpr UINT IDD_IP_ADDRESS = 135;
constexpr int IDC_DEVICE_LIST = 1057;
constexpr int IDC_IP_ADDRESS = 1031;
constexpr int IDC_IP_LABEL = 1054;
constexpr int IDC_NOTHING_FOUND = 1051;

class CIPAddressDlg : public CDialog {
 public:
  // OK appends the chosen device entries to chosenDevices.
  CIPAddressDlg(CWnd* parent, std::vector<std::u16string>& chosenDevices);

  // Texts, the list's columns and one row per discovered device.
  void DoDataExchange(CDataExchange* pDX) override;
  // The checked rows, top to bottom, then a complete typed address other
  // than 0.0.0.0 as "address(address)". With no row checked and no complete
  // address it warns and stays open.
  void OnBnClickedOk();
  // Ends the program at once with exit code 0.
  void OnBnClickedCancel();

 private:
  void FillDeviceList(CListCtrl& list);
  std::vector<std::u16string>& chosenDevices_;
};
