// The address finder's dialog: it does the finder's whole work while it
// starts and ends the process before it is ever shown.
#pragma once

#include "platform/ui/dialog.h"

class CipfinderDlg : public CDialog {
 public:
  CipfinderDlg();

  // Never returns: the search through the bridge, then the end of the
  // process with exit code 0, or 1 when there was no bridge to search with.
  BOOL OnInitDialog() override;

 private:
  HICON m_hIcon;
};
