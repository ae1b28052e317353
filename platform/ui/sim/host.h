// The host that stands in for the screen and the user: it runs modal dialogs
// and answers message boxes and the font chooser. Tests install a scripted host, a program the
// console front end; with none installed a modal dialog ends at once with
// IDCANCEL and a message box takes its default button.
#pragma once

#include <string>
#include <vector>

#include "platform/win/types.h"

class CDialog;
class CWnd;
struct CHOOSEFONTW;

struct MessageBoxCall {
  HWND owner = nullptr;
  std::u16string text;
  std::u16string caption;
  UINT type = 0;
};

class UiHost {
 public:
  virtual ~UiHost() = default;
  // Drives the dialog until it has ended.
  virtual void RunModal(CDialog& dialog) = 0;
  virtual int ShowMessageBox(const MessageBoxCall& call) = 0;
  // A label of a dialog took a new text.
  virtual void LabelChanged(const CWnd& /*label*/) {}
  // The font chooser: true when the user chose, with the record's LOGFONTW,
  // point size and colour set. A host without a chooser cancels.
  virtual bool ChooseFont(CHOOSEFONTW& request);
};

// Lets `elapsedMs` pass on the platform clock, then fires every window's
// timer once for every period that ended, in the order they fell due.
void AdvanceTimers(DWORD elapsedMs);

// Dispatches every message already posted and every timer already due, as
// a modal loop does between the user's actions; a quit message stays
// queued.
void DispatchQueuedMessages();

// Answers the previous host; null restores the default.
UiHost* SetUiHost(UiHost* host);
UiHost* GetUiHost();

// The button a box of `type` answers when the user just presses Enter.
int DefaultMessageBoxAnswer(UINT type);
// The answer that does nothing a person did not ask for: Cancel where the
// box has it, else No, else Abort, else its only button.
int SafeMessageBoxAnswer(UINT type);
// The buttons of a box of `type`, as IDOK, IDCANCEL, ... in their order.
std::vector<int> MessageBoxButtons(UINT type);

class ScopedUiHost {
 public:
  explicit ScopedUiHost(UiHost& host) : previous_(SetUiHost(&host)) {}
  ~ScopedUiHost() { SetUiHost(previous_); }
  ScopedUiHost(const ScopedUiHost&) = delete;
  ScopedUiHost& operator=(const ScopedUiHost&) = delete;

 private:
  UiHost* previous_;
};
