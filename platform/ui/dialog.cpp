/*
 * Builds a dialog from its template, owns its controls and routes their notifications. Creation
 * makes the controls, fills the lists and then calls OnInitDialog, which moves data from members
 * to controls through UpdateData; OK moves it back before ending the dialog. Lookups by id go
 * through GetDlgItem, so the text and check helpers also reach controls of the active child
 * dialog. The free functions at the end offer the same access through window handles.
 */
#include "platform/ui/dialog.h"

#include "platform/ui/sim/host.h"
#include "platform/win/strings.h"

BOOL CMenu::AppendMenuW(UINT flags, UINT_PTR id, LPCWSTR text) {
  items_.push_back({flags, id, text ? std::u16string(text) : std::u16string()});
  return TRUE;
}

CDialog::CDialog(UINT templateId, CWnd* parent) : CWnd(parent, 0, u"", 0), templateId_(templateId) {}

INT_PTR CDialog::DoModal() {
  // A template that is not found answers -1, and OnInitDialog does not run.
  if (!Create()) return -1;
  // OnInitDialog may already have called EndDialog; the modal loop is then skipped and its result
  // returned.
  if (!ended_) GetUiHost()->RunModal(*this);
  return result_;
}

BOOL CDialog::Create() {
  const DialogTemplate* t = FindDialogTemplate(templateId_);
  return t != nullptr && CreateFromTemplate(*t);
}

BOOL CDialog::CreateFromTemplate(const DialogTemplate& templ) {
  const DialogTemplate* t = &templ;
  // Creating again destroys the earlier controls, so pointers from GetDlgItem do not outlive this
  // call. The end state is reset here, before OnInitDialog, which may set it.
  controls_.clear();
  ended_ = false;
  result_ = 0;
  StoreText(t->caption);
  systemMenu_ = t->systemMenu ? std::make_unique<CMenu>() : nullptr;
  for (const ControlTemplate& c : t->controls) {
    controls_.push_back(CreateControl(this, c));
    controls_.back()->SetTemplatePosition(c.position);
  }
  // The lists are filled after all the controls exist, since each is looked up by id. Adding items
  // selects none of them.
  for (const auto& [id, items] : t->items) {
    if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(id))) {
      for (const auto& item : items) list->AddString(item);
    }
  }
  OnInitDialog();
  return TRUE;
}

void CDialog::EndDialog(int result) {
  ended_ = true;
  result_ = result;
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
  CDataExchange dx(this, saveAndValidate);
  DoDataExchange(&dx);
  return TRUE;
}

void CDialog::OnOK() {
  // The data is saved while the dialog is still open; an override of OnOK that skips this leaves
  // the members unchanged.
  UpdateData(TRUE);
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::OnSysCommand(UINT id, LPARAM) {
  // Closing from the system menu counts as a click on Cancel, so a handler mapped to IDCANCEL gets
  // it before OnCancel would.
  if (id == SC_CLOSE) OnChildNotify(IDCANCEL, BN_CLICKED);
}

CWnd* CDialog::GetDlgItem(int id) const {
  // The dialog's own controls come before those of the active child, and the first match wins when
  // an id occurs twice.
  for (const auto& control : controls_) {
    if (control->GetDlgCtrlID() == id) return control.get();
  }
  const CDialog* child = ActiveChild();
  return child != nullptr ? child->GetDlgItem(id) : nullptr;
}

void CDialog::SetDlgItemTextW(int id, std::u16string_view text) {
  if (CWnd* control = GetDlgItem(id)) control->SetWindowTextW(text);
}

std::u16string CDialog::GetDlgItemTextW(int id) const {
  CWnd* control = GetDlgItem(id);
  return control ? control->GetWindowTextW() : std::u16string();
}

void CDialog::CheckDlgButton(int id, UINT check) {
  if (auto* button = dynamic_cast<CButton*>(GetDlgItem(id))) button->SetCheck(static_cast<int>(check));
}

UINT CDialog::IsDlgButtonChecked(int id) const {
  auto* button = dynamic_cast<CButton*>(GetDlgItem(id));
  return button ? static_cast<UINT>(button->GetCheck()) : BST_UNCHECKED;
}

void CDialog::CheckRadioButton(int firstId, int lastId, int checkId) {
  for (int id = firstId; id <= lastId; ++id) {
    // Ids in the range that belong to no CButton are passed over, because CheckDlgButton ignores
    // them.
    if (id != checkId) CheckDlgButton(id, BST_UNCHECKED);
  }
  CheckDlgButton(checkId, BST_CHECKED);
}

// Finds the other radio buttons of a group by template order. From the button it walks back to the
// nearest control with kControlGroup, or to the first control, then forward until the next such
// control. With A (group), B, C, D (group) and C given, it answers A and B. A button that is not
// among this dialog's own controls gets an empty answer.
std::vector<CButton*> CDialog::RadioGroup(const CWnd& button) const {
  size_t at = 0;
  while (at < controls_.size() && controls_[at].get() != &button) ++at;
  if (at == controls_.size()) return {};
  size_t first = at;
  while (first > 0 && !(controls_[first]->GetStyle() & kControlGroup)) --first;
  std::vector<CButton*> group;
  for (size_t i = first; i < controls_.size(); ++i) {
    // The start of the group usually carries the flag itself, hence the test from the second
    // control on.
    if (i > first && (controls_[i]->GetStyle() & kControlGroup)) break;
    auto* radio = dynamic_cast<CButton*>(controls_[i].get());
    if (i != at && radio && radio->Kind() == ControlKind::Radio) group.push_back(radio);
  }
  return group;
}

int CDialog::GetDefID() const {
  for (const auto& control : controls_) {
    if (control->GetStyle() & kControlDefault) return control->GetDlgCtrlID();
  }
  return IDOK;
}

// The dialog keeps ownership of the menu, and the answer is null when the template has no system
// menu.
CMenu* CDialog::GetSystemMenu(BOOL) { return systemMenu_.get(); }

HICON CDialog::SetIcon(HICON icon, BOOL big) {
  HICON& slot = big ? bigIcon_ : smallIcon_;
  HICON previous = slot;
  slot = icon;
  return previous;
}

// Notifications without a handler: OK and Cancel end the dialog, as the
// class library's own map does.
void CDialog::OnChildNotify(int id, int code) {
  // A handler that takes the message ends the matter, so a class with its own IDOK handler must
  // call OnOK or EndDialog itself to close.
  if (OnCmdMsg(id, code) || code != BN_CLICKED) return;
  if (id == IDOK) OnOK();
  if (id == IDCANCEL) OnCancel();
}

void CDialogEx::SetBackgroundColor(COLORREF color, BOOL) { background_ = color; }

void DDX_Check(CDataExchange* pDX, int id, int& value) {
  CDialog& dialog = *pDX->m_pDlgWnd;
  if (pDX->m_bSaveAndValidate) {
    // A button that is missing or in another state than BST_CHECKED is saved as 0.
    value = dialog.IsDlgButtonChecked(id) == BST_CHECKED ? 1 : 0;
  } else {
    dialog.CheckDlgButton(id, value != 0 ? BST_CHECKED : BST_UNCHECKED);
  }
}

HICON LoadIconW(HINSTANCE module, UINT id) {
  const ResourceModule* found = FindResourceModule(module);
  if (!found) return nullptr;
  auto it = found->icons.find(id);
  // The handle is the address of the icon's entry in the module's map, so it holds while that
  // entry exists, and loading the same icon again gives an equal handle.
  return it == found->icons.end() ? nullptr : reinterpret_cast<HICON>(const_cast<std::u16string*>(&it->second));
}

namespace {

CWnd* DialogItem(HWND dialog, int id) {
  // A window handle here is the address of a CWnd, which must still exist. A null handle or a
  // window that is not a dialog gives null.
  auto* window = dynamic_cast<CDialog*>(reinterpret_cast<CWnd*>(dialog));
  return window ? window->GetDlgItem(id) : nullptr;
}

}  // namespace

HWND GetDlgItem(HWND dialog, int id) {
  CWnd* control = DialogItem(dialog, id);
  return control ? control->GetSafeHwnd() : nullptr;
}

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR text, int size) {
  if (text == nullptr || size <= 0) return 0;
  CWnd* control = DialogItem(dialog, id);
  const std::u16string current = control ? control->GetWindowTextW() : std::u16string();
  CopyTerminated(std::u16string_view(current), text, static_cast<size_t>(size));
  // Counts what is in the buffer after the copy, so a text that was cut answers its cut length. A
  // missing control gives 0, as empty text does.
  return static_cast<UINT>(std::u16string_view(text).size());
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
  CWnd* control = DialogItem(dialog, id);
  if (!control) return FALSE;
  // Null text counts as empty. The call is virtual, so an edit notifies its parent and a drop-down
  // list selects the matching item.
  control->SetWindowTextW(text ? std::u16string_view(text) : std::u16string_view());
  return TRUE;
}
