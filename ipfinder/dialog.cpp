#include "ipfinder/dialog.h"

#include "ipfinder/address_finder.h"
#include "ipfinder/resources.h"
#include "platform/win/process_exit.h"

CipfinderDlg::CipfinderDlg() : CDialog(IDD_IPFINDER_DIALOG), m_hIcon(LoadIconW(AfxGetResourceHandle(), IDR_MAINFRAME)) {}

BOOL CipfinderDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);
  ipfinder::FindPrintersBesideProgram();
  ExitProcess(0);
}
