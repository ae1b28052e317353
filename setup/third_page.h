// Page 3 of the wizard: the local (USB) and the network printer driver; its
// Next makes sure that a local printer is connected before the job starts.
#pragma once

#include "setup/install_page.h"

constexpr int IDC_LOCAL = 1025;
constexpr int IDC_NETWORK = 1026;
constexpr int IDC_SEARCH_STATUS = 1035;
constexpr int IDC_DESCRIPTION = 1003;

class C3rdPage : public CInstallPage {
 public:
  C3rdPage();
  BOOL OnSetActive() override;
  void DoDataExchange(CDataExchange* pDX) override;
  // Page 1 when both probes gave the same 0 or 1, else page 2.
  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;
  void OnBnClickedLocal();
  void OnBnClickedNetwork();

  int InstallLocal = 0;
  int InstallNetwork = 0;

 private:
  // Clears the other box while both may be changed, then reads both boxes.
  void PostChoiceButtons();
  void OnBoxClicked(int clicked, int other);
  // Stays on the page with a warning; Cancel is offered again.
  LRESULT Refuse(int text);
  // The model's USB printer port is there, after one more search with a
  // re-enumeration when it is not at first.
  bool LocalPrinterConnected();
};
