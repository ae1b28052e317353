/*
 * Carries the handle-based dialog calls over to the objects behind the handles, and feeds a
 * dialog's events to its dialog procedure. DialogBoxParamW finds the template, builds a
 * CDlgProcDialog on the stack, creates its controls and gives it to the host in force. What the
 * user then does arrives at the procedure as WM_COMMAND through OnChildNotify, until EndDialog
 * sets the result that DialogBoxParamW returns. Calls on controls look the handle up anew each
 * time and answer 0, FALSE or null when no fitting object is found.
 */
#include "platform/ui/dialog_proc.h"

#include <limits>

#include "platform/ui/sim/help.h"
#include "platform/ui/sim/host.h"
#include "platform/ui/sim/timer_queue.h"
#include "platform/win/errors.h"
#include "platform/win/muldiv.h"
#include "platform/win/strings.h"

namespace {

CWnd* Window(HWND window) { return LiveWindow(window); }

// Null both for a handle without a window and for a window that is no dialog, so callers need one
// test for the two cases.
CDialog* Dialog(HWND window) { return dynamic_cast<CDialog*>(Window(window)); }

CWnd* Item(HWND dialog, int id) {
  CDialog* d = Dialog(dialog);
  return d ? d->GetDlgItem(id) : nullptr;
}

// A control's rectangle in pixels from its template position; a dialog
// lies at the origin with its template size.
RECT PixelRect(const CWnd& window) {
  RECT units = window.TemplatePosition();
  if (const auto* dialog = dynamic_cast<const CDlgProcDialog*>(&window)) {
    units = {0, 0, dialog->Template().width, dialog->Template().height};
  }
  // Each edge is converted by itself, not the width or height, so two controls that touch in
  // dialog units also touch in pixels. An edge at 10 across becomes 10 * 6 / 4 = 15, one at 16
  // down becomes 16 * 13 / 8 = 26.
  return {MulDiv(units.left, kDialogUnitPixelsX, 4), MulDiv(units.top, kDialogUnitPixelsY, 8),
          MulDiv(units.right, kDialogUnitPixelsX, 4), MulDiv(units.bottom, kDialogUnitPixelsY, 8)};
}

// Where a window's own coordinates start, in screen pixels.
POINT Origin(HWND window) {
  CWnd* w = Window(window);
  // A dialog and a null or unknown handle all count as the screen's origin, which lets
  // MapWindowPoints take null for the screen.
  if (w == nullptr || dynamic_cast<CDialog*>(w) != nullptr) return {0, 0};
  const RECT r = PixelRect(*w);
  return {r.left, r.top};
}

std::vector<WinHelpCall>& HelpCalls() {
  static std::vector<WinHelpCall> calls;
  return calls;
}

}  // namespace

// The template is copied, so `t` need not outlive the call. `proc` must not be null, because the
// handlers call it without a test; DialogBoxParamW checks it beforehand.
CDlgProcDialog::CDlgProcDialog(const DialogTemplate& t, CWnd* owner, DLGPROC proc, LPARAM initParam)
    : CDialog(t.id, owner), template_(t), proc_(proc), initParam_(initParam) {}

BOOL CDlgProcDialog::CreateWindowFromTemplate() { return CreateFromTemplate(template_); }

BOOL CDlgProcDialog::OnInitDialog() {
  // wParam is 0, where the platform passes the control about to get the focus, so the procedure
  // has only initParam_ to work from.
  return static_cast<BOOL>(proc_(GetSafeHwnd(), WM_INITDIALOG, 0, initParam_));
}

LRESULT CDlgProcDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The procedure's return value is the answer as it stands; what it stores under DWLP_MSGRESULT
  // is read separately through WindowLong.
  return proc_(GetSafeHwnd(), message, wParam, lParam);
}

void CDlgProcDialog::OnChildNotify(int id, int code) {
  CWnd* control = GetDlgItem(id);
  // The code goes in the high word and the id in the low one: id 0x3E9 with code 0x300 gives
  // 0x030003E9. The casts to WORD keep a negative id or code from spilling into the other bits.
  const WPARAM wParam = (static_cast<WPARAM>(static_cast<WORD>(code)) << 16) | static_cast<WORD>(id);
  // An id without a control, such as Escape in a dialog with no Cancel button, is still delivered,
  // with lParam 0.
  proc_(GetSafeHwnd(), WM_COMMAND, wParam, reinterpret_cast<LPARAM>(control ? control->GetSafeHwnd() : nullptr));
}

// The close box reaches the procedure as Cancel, as the dialog manager does.
void CDlgProcDialog::OnSysCommand(UINT id, LPARAM) {
  if (id == SC_CLOSE) OnChildNotify(IDCANCEL, BN_CLICKED);
}

LONG_PTR CDlgProcDialog::WindowLong(int index) const {
  if (index == DWLP_MSGRESULT) return msgResult_;
  if (index == DWLP_USER) return user_;
  return 0;
}

LONG_PTR CDlgProcDialog::SetWindowLong(int index, LONG_PTR value) {
  LONG_PTR* slot = index == DWLP_MSGRESULT ? &msgResult_ : index == DWLP_USER ? &user_ : nullptr;
  // A return of 0 can mean an index without a slot or a slot that held 0 before; callers cannot
  // tell them apart.
  if (slot == nullptr) return 0;
  return std::exchange(*slot, value);
}

INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND owner, DLGPROC proc, LPARAM initParam) {
  const ResourceModule* module = FindResourceModule(instance);
  // The name is taken as a number packed into the pointer and is not dereferenced, so templates
  // are found by id only.
  const auto id = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(templateName));
  if (module == nullptr || proc == nullptr || !module->dialogs.contains(id)) return -1;
  CDlgProcDialog dialog(module->dialogs.at(id), Window(owner), proc, initParam);
  dialog.CreateWindowFromTemplate();
  // The procedure may call EndDialog while it handles WM_INITDIALOG; the host is then skipped and
  // that result is returned at once.
  if (!dialog.IsEnded()) GetUiHost()->RunModal(dialog);
  return dialog.GetResult();
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
  CDialog* d = Dialog(dialog);
  if (d == nullptr) return FALSE;
  // The dialog keeps its result as an int, so the value passed must fit one to come back
  // unchanged.
  d->EndDialog(static_cast<int>(result));
  return TRUE;
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  // Cleared first so that each early return below reports failure; a returned 0 alone could also
  // be the number 0.
  if (translated) *translated = FALSE;
  CWnd* control = Item(dialog, id);
  if (control == nullptr) return 0;
  const std::u16string text = control->GetWindowTextW();
  size_t i = text.find_first_not_of(u' ');
  if (i == std::u16string::npos) return 0;
  // Without isSigned a minus is left for the digit loop, which rejects it. Leading spaces are
  // skipped, but a trailing space or a plus sign makes the text fail.
  const bool negative = isSigned && text[i] == u'-';
  if (negative) ++i;
  if (i == text.size()) return 0;
  long long value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < u'0' || text[i] > u'9') return 0;
    value = value * 10 + (text[i] - u'0');
    // Testing after each digit keeps value at no more than 4294967295 before the next
    // multiplication, so long text cannot overflow the long long.
    if (value > std::numeric_limits<UINT>::max()) return 0;
  }
  // The negative side reaches one further: "-2147483648" passes, while "2147483648" passes only
  // when unsigned.
  if (isSigned && value > (negative ? 2147483648LL : 2147483647LL)) return 0;
  if (translated) *translated = TRUE;
  // A negative number comes back as its unsigned bit pattern, -1 as 4294967295, for the caller to
  // cast to int.
  return static_cast<UINT>(negative ? -value : value);
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  // The reverse of that cast: 4294967295 is written as "-1" when signed and in full otherwise.
  const std::string text = isSigned ? std::to_string(static_cast<INT>(value)) : std::to_string(value);
  const std::u16string wide = Utf8ToUtf16(text);
  return SetDlgItemTextW(dialog, id, wide.c_str());
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  CDialog* d = Dialog(dialog);
  if (d == nullptr || d->GetDlgItem(id) == nullptr) return FALSE;
  d->CheckDlgButton(id, check);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  CDialog* d = Dialog(dialog);
  return d ? d->IsDlgButtonChecked(id) : 0;
}

BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
  CDialog* d = Dialog(dialog);
  if (d == nullptr) return FALSE;
  if (firstId <= lastId) d->CheckRadioButton(firstId, lastId, checkId);
  return TRUE;
}

BOOL EnableWindow(HWND window, BOOL enable) {
  CWnd* w = Window(window);
  return w ? w->EnableWindow(enable) : FALSE;
}

BOOL IsWindowEnabled(HWND window) {
  CWnd* w = Window(window);
  return w ? w->IsWindowEnabled() : FALSE;
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* control = Item(dialog, id);
  if (control == nullptr) return 0;
  if (auto* edit = dynamic_cast<CEdit*>(control); edit && message == EM_LIMITTEXT) {
    // A limit of 0 asks for the largest one, not for an edit that takes no text.
    edit->SetLimitText(wParam == 0 ? 0x7FFFFFFE : static_cast<UINT>(wParam));
    return 0;
  }
  auto* list = dynamic_cast<CComboBox*>(control);
  // List box messages are served by a CComboBox, whose methods do the work; other controls get the
  // message in their own WindowProc.
  if (list == nullptr) return control->WindowProc(message, wParam, lParam);
  // The view is built only in the cases whose lParam is a string, since making one from a null
  // pointer is undefined.
  const auto text = [lParam] { return std::u16string_view(reinterpret_cast<LPCWSTR>(lParam)); };
  switch (message) {
    case LB_RESETCONTENT:
      list->ResetContent();
      return 0;
    case LB_ADDSTRING:
      return list->AddString(text());
    case LB_INSERTSTRING:
      return list->InsertString(static_cast<int>(wParam), text());
    case LB_SETCURSEL: {
      const int selected = list->SetCurSel(static_cast<int>(wParam));
      // The combo box's error value is translated, so the caller can compare with LB_ERR whatever
      // CB_ERR is.
      return selected == CB_ERR ? LB_ERR : selected;
    }
    case LB_GETCURSEL:
      return list->GetCurSel() == CB_ERR ? LB_ERR : list->GetCurSel();
    case LB_GETCOUNT:
      return list->GetCount();
    default:
      return list->WindowProc(message, wParam, lParam);
  }
}

HWND GetParent(HWND window) {
  CWnd* w = Window(window);
  return w && w->GetParent() ? w->GetParent()->GetSafeHwnd() : nullptr;
}

LONG_PTR GetWindowLongPtrW(HWND window, int index) {
  auto* d = dynamic_cast<CDlgProcDialog*>(Window(window));
  return d ? d->WindowLong(index) : 0;
}

LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value) {
  auto* d = dynamic_cast<CDlgProcDialog*>(Window(window));
  return d ? d->SetWindowLong(index, value) : 0;
}

BOOL GetWindowRect(HWND window, RECT* rect) {
  CWnd* w = Window(window);
  if (w == nullptr) return FailWith(ERROR_INVALID_WINDOW_HANDLE);
  if (rect == nullptr) return FailWith(ERROR_INVALID_PARAMETER);
  *rect = PixelRect(*w);
  return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
  const POINT a = Origin(from);
  const POINT b = Origin(to);
  // Going through the screen adds one origin and subtracts the other, so one offset serves all
  // points. From a control at (15, 26) to its dialog, (2, 3) becomes (17, 29).
  const LONG dx = a.x - b.x;
  const LONG dy = a.y - b.y;
  for (UINT i = 0; points != nullptr && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  // The offset is also the result, dx in the low word and dy in the high one, and is given even
  // when `points` is null.
  return static_cast<int>((static_cast<DWORD>(static_cast<WORD>(dy)) << 16) | static_cast<WORD>(dx));
}

BOOL InvalidateRect(HWND window, const RECT*, BOOL) {
  return Window(window) != nullptr ? TRUE : FailWith(ERROR_INVALID_WINDOW_HANDLE);
}
BOOL UpdateWindow(HWND) { return TRUE; }

BOOL WinHelpW(HWND window, LPCWSTR file, UINT command, ULONG_PTR data) {
  // A null file name is recorded as an empty one, since a string cannot be built from null.
  HelpCalls().push_back({window, file ? std::u16string(file) : std::u16string(), command, data});
  return TRUE;
}

const std::vector<WinHelpCall>& WinHelpCalls() { return HelpCalls(); }

// Empties the same list that WinHelpCalls returns by reference, so a reference taken earlier sees
// it empty too.
void ResetWinHelpForTesting() { HelpCalls().clear(); }
