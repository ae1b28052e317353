// What a user does to a dialog: the actions tests and the console front end
// perform. Each refuses a control that is missing, hidden or disabled, as a
// screen would, and says why.
#pragma once

#include <string_view>

#include "platform/ui/window.h"

class CDialog;

InputResult ClickControl(CDialog& dialog, int id);
InputResult TypeText(CDialog& dialog, int id, std::u16string_view text);
InputResult PasteText(CDialog& dialog, int id, std::u16string_view text);
InputResult SelectItem(CDialog& dialog, int id, int index);
// A scroll of a scroll bar by its code (SB_LINEUP, ...).
InputResult ScrollControl(CDialog& dialog, int id, int code);
// Clicks a check box or radio button only when its state differs.
InputResult SetChecked(CDialog& dialog, int id, bool checked);
// The same for the check box of a list view's row.
InputResult SetItemChecked(CDialog& dialog, int id, int item, bool checked);
// Enter clicks the default button, Escape (and the close box) Cancel, even
// when no such button is shown.
InputResult PressEnter(CDialog& dialog);
InputResult PressEscape(CDialog& dialog);
InputResult ChooseSystemCommand(CDialog& dialog, UINT command);
