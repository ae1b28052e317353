/*
 * Plays a user's actions on a dialog and reports whether they could be carried out. Actions on a
 * control go through Reach, which finds it and checks that a user could get at it, and then to the
 * control's own handler, whose result is passed on. Keys and system commands go to the dialog
 * itself and are refused only once it has ended.
 */
#include "platform/ui/sim/input.h"

#include "platform/ui/dialog.h"

namespace {

// The control the user can reach, or why there is none.
InputResult Reach(CDialog& dialog, int id, CWnd*& control) {
  // The first obstacle met is the one reported, so a control both hidden and disabled counts as
  // Hidden. Callers may use `control` only when the answer is Done.
  if (dialog.IsEnded()) return InputResult::NoDialog;
  control = dialog.GetDlgItem(id);
  if (!control) return InputResult::NoSuchControl;
  if (!control->IsWindowVisible()) return InputResult::Hidden;
  if (!control->IsWindowEnabled()) return InputResult::Disabled;
  return InputResult::Done;
}

InputResult Command(CDialog& dialog, int id) {
  if (dialog.IsEnded()) return InputResult::NoDialog;
  // The id is sent without looking for a control, so Escape works in a dialog that has no Cancel
  // button.
  dialog.OnChildNotify(id, BN_CLICKED);
  return InputResult::Done;
}

}  // namespace

InputResult ClickControl(CDialog& dialog, int id) {
  CWnd* control = nullptr;
  InputResult reached = Reach(dialog, id, control);
  return reached == InputResult::Done ? control->OnUserClick() : reached;
}

InputResult TypeText(CDialog& dialog, int id, std::u16string_view text) {
  CWnd* control = nullptr;
  InputResult reached = Reach(dialog, id, control);
  return reached == InputResult::Done ? control->OnUserType(text) : reached;
}

InputResult PasteText(CDialog& dialog, int id, std::u16string_view text) {
  CWnd* control = nullptr;
  InputResult reached = Reach(dialog, id, control);
  return reached == InputResult::Done ? control->OnUserPaste(text) : reached;
}

InputResult SelectItem(CDialog& dialog, int id, int index) {
  CWnd* control = nullptr;
  InputResult reached = Reach(dialog, id, control);
  return reached == InputResult::Done ? control->OnUserSelect(index) : reached;
}

InputResult ScrollControl(CDialog& dialog, int id, int code) {
  CWnd* control = nullptr;
  InputResult reached = Reach(dialog, id, control);
  if (reached != InputResult::Done) return reached;
  auto* bar = dynamic_cast<CScrollBar*>(control);
  // A control of another class is reachable but cannot scroll, which is told apart from not being
  // found.
  return bar ? bar->OnUserScroll(code) : InputResult::NotApplicable;
}

InputResult SetChecked(CDialog& dialog, int id, bool checked) {
  CWnd* control = nullptr;
  InputResult reached = Reach(dialog, id, control);
  if (reached != InputResult::Done) return reached;
  auto* button = dynamic_cast<CButton*>(control);
  // Push buttons are turned away here, so asking for a state cannot set off a command.
  if (!button || (button->Kind() != ControlKind::CheckBox && button->Kind() != ControlKind::Radio)) {
    return InputResult::NotApplicable;
  }
  // A click is made only when the state differs, so repeating a request sends no second
  // notification. Any state other than BST_CHECKED counts as unchecked.
  if ((button->GetCheck() == BST_CHECKED) == checked) return InputResult::Done;
  return button->OnUserClick();
}

InputResult SetItemChecked(CDialog& dialog, int id, int item, bool checked) {
  CWnd* control = nullptr;
  InputResult reached = Reach(dialog, id, control);
  if (reached != InputResult::Done) return reached;
  auto* list = dynamic_cast<CListCtrl*>(control);
  return list ? list->OnUserCheck(item, checked) : InputResult::NotApplicable;
}

InputResult PressEnter(CDialog& dialog) { return Command(dialog, dialog.GetDefID()); }

InputResult PressEscape(CDialog& dialog) { return Command(dialog, IDCANCEL); }

InputResult ChooseSystemCommand(CDialog& dialog, UINT command) {
  if (dialog.IsEnded()) return InputResult::NoDialog;
  // What the command does is up to the dialog; a CDlgProcDialog turns SC_CLOSE into a click on
  // Cancel.
  dialog.OnSysCommand(command, 0);
  return InputResult::Done;
}
