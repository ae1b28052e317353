/*
 * Holds the host that answers for the user and works out message box answers. GetUiHost falls back
 * on a headless host, so callers get a usable one even when none is set.
 */
#include "platform/ui/sim/host.h"

#include <algorithm>

#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"

namespace {

// Without a screen nobody can answer: dialogs close as if cancelled.
class HeadlessHost : public UiHost {
 public:
  void RunModal(CDialog& dialog) override { dialog.EndDialog(IDCANCEL); }
  int ShowMessageBox(const MessageBoxCall& call) override { return DefaultMessageBoxAnswer(call.type); }
};

HeadlessHost g_headless;
UiHost* g_host = nullptr;

}  // namespace

bool UiHost::ChooseFont(CHOOSEFONTW&) { return false; }

// Ownership stays with the caller: the host must live until it is replaced, and the returned
// pointer lets the caller restore the earlier one, null included.
UiHost* SetUiHost(UiHost* host) {
  UiHost* previous = g_host;
  g_host = host;
  return previous;
}

UiHost* GetUiHost() { return g_host ? g_host : &g_headless; }

std::vector<int> MessageBoxButtons(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
  }
}

int SafeMessageBoxAnswer(UINT type) {
  const std::vector<int> buttons = MessageBoxButtons(type);
  // Tried in this order, so MB_YESNOCANCEL gives IDCANCEL and MB_YESNO gives IDNO; a plain OK box
  // has none of them and gives IDOK.
  for (int safe : {IDCANCEL, IDNO, IDABORT}) {
    if (std::find(buttons.begin(), buttons.end(), safe) != buttons.end()) return safe;
  }
  return buttons.front();
}

int DefaultMessageBoxAnswer(UINT type) {
  std::vector<int> buttons = MessageBoxButtons(type);
  size_t index = (type & MB_DEFBUTTON3) ? 2 : (type & MB_DEFBUTTON2) ? 1 : 0;
  // A default beyond the last button falls back to the first: MB_YESNO with MB_DEFBUTTON3 gives
  // index 2 of 2 buttons, hence IDYES.
  return buttons[index < buttons.size() ? index : 0];
}
