/*
 * Gives the dialog controls their behaviour on top of the text, focus and notification calls of
 * CWnd. Program calls and user actions take separate paths: a user action is checked first, then
 * changes the state, and tells the parent last, so that a handler reads the new state. The
 * drop-down list and the address control hold their own data and derive the window text from it
 * through SyncText, which has to follow a change that affects what is shown. CreateControl turns a
 * template entry into the matching class.
 */
#include "platform/ui/controls.h"

#include <algorithm>
#include <utility>

#include "platform/ui/dialog.h"
#include "platform/ui/messages.h"
#include "platform/ui/sim/host.h"

void CStatic::SetWindowTextW(std::u16string_view text) {
  // Setting the text a label already has stops here, so the host hears of real changes and not of
  // repeated ones.
  if (text == GetWindowTextW()) return;
  CWnd::SetWindowTextW(text);
  GetUiHost()->LabelChanged(*this);
}

InputResult CStatic::OnUserClick() {
  // Without kControlNotify the click is refused and the parent hears nothing.
  if (!(GetStyle() & kControlNotify)) return InputResult::NotApplicable;
  NotifyParent(STN_CLICKED);
  return InputResult::Done;
}

// The check state changes before BN_CLICKED goes out, so a handler calling GetCheck sees the
// result of the click. Push buttons and owner-drawn ones take the default branch straight to the
// focus and the notification.
InputResult CButton::OnUserClick() {
  switch (kind_) {
    case ControlKind::GroupBox:
      return InputResult::NotApplicable;
    case ControlKind::CheckBox:
      // SetCheck stores whatever number it is given, and a click turns a value other than
      // BST_CHECKED into BST_CHECKED.
      check_ = check_ == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
      break;
    case ControlKind::Radio:
      // RadioGroup leaves this button out of its answer, so it is checked separately below. Under
      // a parent that is not a CDialog there is no group to clear, and the button just checks
      // itself.
      if (auto* dialog = dynamic_cast<CDialog*>(GetParent())) {
        for (CButton* other : dialog->RadioGroup(*this)) other->SetCheck(BST_UNCHECKED);
      }
      check_ = BST_CHECKED;
      break;
    default:
      break;
  }
  SetFocus();
  NotifyParent(BN_CLICKED);
  return InputResult::Done;
}

// The style bits give the starting values; SetPasswordChar and SetReadOnly later change these
// fields and leave the style as it was.
CEdit::CEdit(CWnd* parent, const ControlTemplate& t)
    : CWnd(parent, t.id, t.text, t.style),
      passwordChar_((t.style & kControlPassword) ? u'*' : 0),
      readOnly_((t.style & kControlReadOnly) != 0) {}

// Unlike a label, an edit does not compare with its old text: storing the same text again notifies
// again.
void CEdit::SetWindowTextW(std::u16string_view text) {
  StoreText(text);
  NotifyParent(EN_CHANGE);
}

void CEdit::TakeFocus() {
  // SetFocus answering this edit means it already had the focus, so a second click sends no second
  // EN_SETFOCUS.
  if (SetFocus() != this) NotifyParent(EN_SETFOCUS);
}

InputResult CEdit::OnUserClick() {
  TakeFocus();
  return InputResult::Done;
}

InputResult CScrollBar::OnUserScroll(int code) {
  SetFocus();
  // The scroll goes straight to the parent's WindowProc instead of through NotifyParent, because
  // it carries a code. The handle in the last argument tells the parent which bar was moved.
  if (CWnd* parent = GetParent()) parent->WindowProc(WM_VSCROLL, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(GetSafeHwnd()));
  return InputResult::Done;
}

BOOL CEdit::SetReadOnly(BOOL readOnly) {
  readOnly_ = readOnly != FALSE;
  return TRUE;
}

// Each character passes through SetWindowTextW and so notifies: typing "ab" over "x" sends
// EN_CHANGE for the empty text, for "a" and for "ab".
InputResult CEdit::OnUserType(std::u16string_view text) {
  if (readOnly_) return InputResult::ReadOnly;
  TakeFocus();
  // An edit that is already empty is not cleared again, which would send an extra EN_CHANGE.
  if (!GetWindowTextW().empty()) SetWindowTextW(u"");
  for (char16_t ch : text) {
    // The text is read afresh for each character, so a change made by an EN_CHANGE handler is kept
    // and typed onto. With a limit of 3, "abcd" stops at "abc".
    std::u16string now = GetWindowTextW();
    if (now.size() >= limit_) break;
    SetWindowTextW(now + ch);
  }
  return InputResult::Done;
}

InputResult CEdit::OnUserPaste(std::u16string_view text) {
  if (readOnly_) return InputResult::ReadOnly;
  TakeFocus();
  // Going through SetWindowTextW gives one EN_CHANGE for the whole paste, even when the pasted
  // text is empty.
  SetWindowTextW(text.substr(0, limit_));
  return InputResult::Done;
}

int CComboBox::AddString(std::u16string_view item) {
  items_.emplace_back(item);
  return GetCount() - 1;
}

int CComboBox::InsertString(int index, std::u16string_view item) {
  // An index outside the list, -1 included, means the end.
  if (index < 0 || index > GetCount()) index = GetCount();
  items_.insert(items_.begin() + index, std::u16string(item));
  // The selection follows its item: with item 2 selected, an insertion at 1 makes it 3. CB_ERR
  // lies below every valid index and stays put. The selected text is the same as before, so no
  // SyncText is needed.
  if (selection_ >= index) ++selection_;
  return index;
}

int CComboBox::DeleteString(UINT index) {
  // The index is unsigned, so a negative argument arrives as a huge number and fails here too.
  if (index >= items_.size()) return CB_ERR;
  items_.erase(items_.begin() + index);
  int at = static_cast<int>(index);
  // Deleting the selected item leaves nothing selected, and CB_ERR, being -1, then fails the next
  // test. A later selection moves down: with 3 selected, deleting 1 makes it 2.
  if (selection_ == at) selection_ = CB_ERR;
  if (selection_ > at) --selection_;
  SyncText();
  return GetCount();
}

void CComboBox::ResetContent() {
  items_.clear();
  selection_ = CB_ERR;
  SyncText();
}

int CComboBox::SetCurSel(int index) {
  // An index out of range clears the selection, and SyncText then empties the text, since
  // GetLBText answers an empty string for CB_ERR.
  selection_ = index >= 0 && index < GetCount() ? index : CB_ERR;
  SyncText();
  return selection_;
}

std::u16string CComboBox::GetLBText(int index) const {
  return index >= 0 && index < GetCount() ? items_[static_cast<size_t>(index)] : std::u16string();
}

int CComboBox::FindStringExact(int startAfter, std::u16string_view item) const {
  // The search begins after startAfter, so -1 covers the whole list, and it does not wrap round to
  // the start.
  for (int i = std::max(startAfter + 1, 0); i < GetCount(); ++i) {
    if (items_[static_cast<size_t>(i)] == item) return i;
  }
  return CB_ERR;
}

// A drop-down list shows only its items: text that is not one selects nothing.
void CComboBox::SetWindowTextW(std::u16string_view text) { SetCurSel(FindStringExact(-1, text)); }

InputResult CComboBox::OnUserSelect(int index) {
  if (index < 0 || index >= GetCount()) return InputResult::NotApplicable;
  SetFocus();
  // Selecting comes before the notification, so a CBN_SELCHANGE handler reads the new item.
  // Picking the item already selected notifies as well.
  SetCurSel(index);
  NotifyParent(CBN_SELCHANGE);
  return InputResult::Done;
}

void CComboBox::SyncText() { StoreText(GetLBText(selection_)); }

void CIPAddressCtrl::SetAddress(BYTE f0, BYTE f1, BYTE f2, BYTE f3) {
  fields_ = {f0, f1, f2, f3};
  SyncText();
}

int CIPAddressCtrl::GetAddress(BYTE& f0, BYTE& f1, BYTE& f2, BYTE& f3) const {
  BYTE* out[4] = {&f0, &f1, &f2, &f3};
  int filled = 0;
  for (size_t i = 0; i < 4; ++i) {
    *out[i] = fields_[i].value_or(0);
    if (fields_[i]) ++filled;
  }
  return filled;
}

void CIPAddressCtrl::ClearAddress() {
  fields_ = {};
  SyncText();
}

BOOL CIPAddressCtrl::IsBlank() const {
  return std::none_of(fields_.begin(), fields_.end(), [](const auto& f) { return f.has_value(); });
}

void CIPAddressCtrl::SetWindowTextW(std::u16string_view text) {
  // Text that cannot be read blanks all four fields, whereas OnUserType refuses it and keeps the
  // old address.
  if (!ParseInto(text)) ClearAddress();
}

InputResult CIPAddressCtrl::OnUserType(std::u16string_view text) {
  if (!ParseInto(text)) return InputResult::NotApplicable;
  SetFocus();
  NotifyParent(EN_CHANGE);
  return InputResult::Done;
}

// Reads dotted text into a local copy and replaces the fields once the whole text has proved
// readable, so a failure changes nothing. Fields missing at the end are blank, and empty text
// gives four blank ones.
bool CIPAddressCtrl::ParseInto(std::u16string_view text) {
  std::array<std::optional<BYTE>, 4> parsed{};
  size_t field = 0;
  unsigned value = 0;
  bool digits = false;
  // The loop runs one step past the last character, so that the end of the text closes the last
  // field just as a dot does.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == u'.') {
      // A fifth field fails even when it is empty, as in "1.2.3.4.".
      if (field >= 4) return false;
      if (digits) parsed[field] = static_cast<BYTE>(std::min(value, 255u));
      ++field;
      value = 0;
      digits = false;
    } else if (text[i] >= u'0' && text[i] <= u'9') {
      // The cap keeps a long run of digits from overflowing, and stays above 255 so that the value
      // still ends as 255: "300" and "99999" both do.
      value = std::min(value * 10 + static_cast<unsigned>(text[i] - u'0'), 1000u);
      digits = true;
    } else {
      return false;
    }
  }
  fields_ = parsed;
  SyncText();
  return true;
}

// The text shows a blank field as nothing between its dots, as the person sees it, and nothing at all
// when every field is blank; only GetAddress reads blank fields as 0.
void CIPAddressCtrl::SyncText() {
  // Without this case four blank fields would show as three bare dots.
  if (IsBlank()) {
    StoreText(u"");
    return;
  }
  std::u16string text;
  // The three dots are written whichever fields are blank: 10, blank, 5, blank shows as "10..5.",
  // which ParseInto reads back to the same fields.
  for (size_t i = 0; i < 4; ++i) {
    if (i) text += u'.';
    if (!fields_[i]) continue;
    for (char c : std::to_string(*fields_[i])) text += static_cast<char16_t>(c);
  }
  StoreText(text);
}

DWORD CListCtrl::SetExtendedStyle(DWORD style) { return std::exchange(extendedStyle_, style); }

int CListCtrl::InsertColumn(int index, std::u16string_view heading, int format, int width) {
  if (index < 0 || index > static_cast<int>(headings_.size())) index = static_cast<int>(headings_.size());
  headings_.insert(headings_.begin() + index, std::u16string(heading));
  // Headings and column formats are parallel vectors, so both insertions must use the same index.
  // A negative width becomes the default one.
  columns_.insert(columns_.begin() + index, {LVCF_FMT | LVCF_WIDTH, format, width < 0 ? kDefaultColumnWidth : width});
  return index;
}

BOOL CListCtrl::GetColumn(int column, LVCOLUMNW* info) const {
  if (info == nullptr || column < 0 || column >= static_cast<int>(columns_.size())) return FALSE;
  const LVCOLUMNW& kept = columns_[static_cast<size_t>(column)];
  // The mask is read from the caller's structure, so it must be set before the call; fields it
  // does not name keep their values.
  if (info->mask & LVCF_FMT) info->fmt = kept.fmt;
  if (info->mask & LVCF_WIDTH) info->cx = kept.cx;
  return TRUE;
}

int CListCtrl::InsertItem(int index, std::u16string_view text) {
  if (index < 0 || index > GetItemCount()) index = GetItemCount();
  rows_.insert(rows_.begin() + index, Row{{std::u16string(text)}});
  // The selection stays on its row when a row goes in at or above it.
  if (selection_ >= index) ++selection_;
  return index;
}

BOOL CListCtrl::SetItemText(int item, int subItem, std::u16string_view text) {
  if (item < 0 || item >= GetItemCount() || subItem < 0) return FALSE;
  auto& row = rows_[static_cast<size_t>(item)].texts;
  // A row grows when a later column is first set: one text and subItem 3 give four texts, with two
  // empty between. The column count is not consulted.
  if (row.size() <= static_cast<size_t>(subItem)) row.resize(static_cast<size_t>(subItem) + 1);
  row[static_cast<size_t>(subItem)] = text;
  return TRUE;
}

std::u16string CListCtrl::GetItemText(int item, int subItem) const {
  if (item < 0 || item >= GetItemCount() || subItem < 0) return {};
  const auto& row = rows_[static_cast<size_t>(item)].texts;
  return static_cast<size_t>(subItem) < row.size() ? row[static_cast<size_t>(subItem)] : std::u16string();
}

BOOL CListCtrl::DeleteItem(int item) {
  if (item < 0 || item >= GetItemCount()) return FALSE;
  rows_.erase(rows_.begin() + item);
  // The row's texts and check go with it. The selection is cleared if it was this row, and
  // otherwise moves down when it lay below.
  if (selection_ == item) selection_ = -1;
  if (selection_ > item) --selection_;
  return TRUE;
}

BOOL CListCtrl::DeleteAllItems() {
  rows_.clear();
  selection_ = -1;
  return TRUE;
}

BOOL CListCtrl::GetCheck(int item) const {
  return item >= 0 && item < GetItemCount() && rows_[static_cast<size_t>(item)].checked ? TRUE : FALSE;
}

BOOL CListCtrl::SetCheck(int item, BOOL check) {
  if (item < 0 || item >= GetItemCount()) return FALSE;
  rows_[static_cast<size_t>(item)].checked = check != FALSE;
  return TRUE;
}

int CListCtrl::SetSelectionMark(int item) {
  int previous = selection_;
  selection_ = item >= 0 && item < GetItemCount() ? item : -1;
  return previous;
}

InputResult CListCtrl::OnUserSelect(int index) {
  if (index < 0 || index >= GetItemCount()) return InputResult::NotApplicable;
  SetFocus();
  SetSelectionMark(index);
  NotifyParent(LVN_ITEMCHANGED);
  return InputResult::Done;
}

InputResult CListCtrl::OnUserCheck(int index, bool checked) {
  if (!(extendedStyle_ & LVS_EX_CHECKBOXES) || index < 0 || index >= GetItemCount()) {
    return InputResult::NotApplicable;
  }
  SetFocus();
  // Clicking a box into the state it already has takes the focus but sends no notification.
  if ((GetCheck(index) != FALSE) == checked) return InputResult::Done;
  SetCheck(index, checked);
  NotifyParent(LVN_ITEMCHANGED);
  return InputResult::Done;
}

void CProgressCtrl::SetRange32(int lower, int upper) {
  lower_ = lower;
  upper_ = upper;
  // Setting the position again pulls it into the new range: 80 becomes 50 when the range shrinks
  // to 0..50.
  SetPos(pos_);
}

void CProgressCtrl::GetRange(int& lower, int& upper) const {
  lower = lower_;
  upper = upper_;
}

int CProgressCtrl::SetPos(int pos) {
  int previous = pos_;
  // std::clamp needs its bounds in order, so a range given backwards, such as 100 to 0, is sorted
  // first.
  pos_ = std::clamp(pos, std::min(lower_, upper_), std::max(lower_, upper_));
  return previous;
}

namespace {

// Kinds that share a class share a case: the button kinds differ by the kind CButton keeps, and a
// list box is served by CComboBox. Controls whose text comes from their own data start with an
// empty one, not the template's.
std::unique_ptr<CWnd> CreateControlOfKind(CWnd* parent, const ControlTemplate& t) {
  switch (t.kind) {
    case ControlKind::Button:
    case ControlKind::CheckBox:
    case ControlKind::Radio:
    case ControlKind::GroupBox:
    case ControlKind::OwnerDraw:
      return std::make_unique<CButton>(parent, t);
    case ControlKind::ListBox:
      return std::make_unique<CComboBox>(parent, t.id, u"", t.style);
    case ControlKind::ScrollBar:
      return std::make_unique<CScrollBar>(parent, t.id, u"", t.style);
    case ControlKind::Edit:
      return std::make_unique<CEdit>(parent, t);
    case ControlKind::ComboBox:
      return std::make_unique<CComboBox>(parent, t.id, u"", t.style);
    case ControlKind::IpAddress:
      return std::make_unique<CIPAddressCtrl>(parent, t.id, u"", t.style);
    case ControlKind::ListView:
      return std::make_unique<CListCtrl>(parent, t.id, t.text, t.style);
    case ControlKind::Progress:
      return std::make_unique<CProgressCtrl>(parent, t.id, u"", t.style);
    case ControlKind::Static:
      break;
  }
  // Static leaves the switch to arrive here, and so would a kind without a case, so the result is
  // not null.
  return std::make_unique<CStatic>(parent, t.id, t.text, t.style);
}

}  // namespace

std::unique_ptr<CWnd> CreateControl(CWnd* parent, const ControlTemplate& t) {
  std::unique_ptr<CWnd> control = CreateControlOfKind(parent, t);
  // Sets the size alone; the dialog records the place afterwards with SetTemplatePosition.
  control->MoveWindow(0, 0, t.width, t.height, FALSE);
  return control;
}
