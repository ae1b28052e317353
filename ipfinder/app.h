// The address finder's application object.
#pragma once

#include "platform/ui/app.h"

class CipfinderApp : public CWinApp {
 public:
  // Runs the finder's dialog, which ends the process while it starts; FALSE
  // should the dialog ever return.
  BOOL InitInstance() override;
};
