// A host for tests: each modal dialog runs the next script of the queue,
// each message box takes the next answer, and everything shown is recorded.
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "platform/ui/sim/host.h"

class ScriptedHost : public UiHost {
 public:
  using ModalScript = std::function<void(CDialog&)>;

  // A dialog still open after its script (or without one) is cancelled.
  void RunModal(CDialog& dialog) override;
  // Without a scripted answer the box takes its default button.
  int ShowMessageBox(const MessageBoxCall& call) override;

  std::deque<ModalScript> modalScripts;
  std::deque<int> answers;
  std::vector<UINT> modalTemplates;
  std::vector<MessageBoxCall> messageBoxes;
};
