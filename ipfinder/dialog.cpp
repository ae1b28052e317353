#include "ipfinder/dialog.h"

#include <cstdio>
#include <string>

#include "ipfinder/address_finder.h"
#include "ipfinder/resources.h"
#include "platform/win/process_exit.h"

CipfinderDlg::CipfinderDlg() : CDialog(IDD_IPFINDER_DIALOG), m_hIcon(LoadIconW(AfxGetResourceHandle(), IDR_MAINFRAME)) {}

BOOL CipfinderDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);
  // Without its bridge or a working status component the finder has
  // searched (or listed) nothing: one line says why, and the exit code tells
  // whoever started it.
  const std::string failure = ipfinder::FindPrintersBesideProgram();
  if (!failure.empty()) std::fprintf(stderr, "D4710LW_IPFINDER: %s\n", failure.c_str());
  ExitProcess(failure.empty() ? 0 : 1);
}
