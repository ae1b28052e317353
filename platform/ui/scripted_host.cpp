/*
 * Plays the user from queues: each dialog, message box and font request is recorded first, then
 * takes the front entry of its own queue. An empty queue falls back to a cancel or to the default
 * button.
 */
#include "platform/ui/sim/scripted_host.h"

#include "platform/ui/choose_font.h"
#include "platform/ui/dialog.h"

void ScriptedHost::RunModal(CDialog& dialog) {
  modalTemplates.push_back(dialog.GetTemplateId());
  DispatchQueuedMessages();
  if (!modalScripts.empty()) {
    // The script leaves the queue before it runs, so a dialog it opens in turn takes the next
    // script and not this one again.
    ModalScript script = std::move(modalScripts.front());
    modalScripts.pop_front();
    script(dialog);
  }
  if (!dialog.IsEnded()) dialog.EndDialog(IDCANCEL);
}

int ScriptedHost::ShowMessageBox(const MessageBoxCall& call) {
  messageBoxes.push_back(call);
  if (answers.empty()) return DefaultMessageBoxAnswer(call.type);
  int answer = answers.front();
  answers.pop_front();
  return answer;
}

bool ScriptedHost::ChooseFont(CHOOSEFONTW& request) {
  fontCalls.push_back({*request.lpLogFont, request.Flags, request.rgbColors});
  if (fontChoices.empty()) return false;
  FontChoice choice = fontChoices.front();
  fontChoices.pop_front();
  *request.lpLogFont = choice.font;
  request.iPointSize = choice.pointSize;
  request.rgbColors = choice.color;
  return true;
}
