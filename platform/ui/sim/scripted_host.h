// A host for tests: each modal dialog runs the next script of the queue,
// each message box takes the next answer, each font chooser the next choice,
// and everything shown is recorded.
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "platform/gdi/font.h"
#include "platform/ui/sim/host.h"

// What the scripted user picks in the font chooser.
struct FontChoice {
  LOGFONTW font{};
  INT pointSize = 0;  // tenths of a point
  COLORREF color = 0;
};

// What the font chooser was opened with.
struct ChooseFontCall {
  LOGFONTW font{};
  DWORD flags = 0;
  COLORREF color = 0;
};

class ScriptedHost : public UiHost {
 public:
  using ModalScript = std::function<void(CDialog&)>;

  // A dialog still open after its script (or without one) is cancelled.
  void RunModal(CDialog& dialog) override;
  // Without a scripted answer the box takes its default button.
  int ShowMessageBox(const MessageBoxCall& call) override;
  // Without a scripted choice the chooser is cancelled.
  bool ChooseFont(CHOOSEFONTW& request) override;

  std::deque<ModalScript> modalScripts;
  std::deque<int> answers;
  std::vector<UINT> modalTemplates;
  std::vector<MessageBoxCall> messageBoxes;
  std::deque<FontChoice> fontChoices;
  std::vector<ChooseFontCall> fontCalls;
};
