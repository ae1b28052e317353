// The common controls a dialog template creates, with the state tests read
// and the notifications the user's actions send.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/resources.h"
#include "platform/ui/window.h"

constexpr int BST_UNCHECKED = 0;
constexpr int BST_CHECKED = 1;
constexpr int CB_ERR = -1;

// A label; one made with NOTIFY reports clicks.
class CStatic : public CWnd {
 public:
  using CWnd::CWnd;
  // A new text is shown at once, even while the program is busy.
  void SetWindowTextW(std::u16string_view text) override;
  InputResult OnUserClick() override;
};

// Push button, check box, radio button or group box, by its kind. Check
// boxes and radio buttons check themselves when clicked; a radio button
// clears the other radio buttons of its group.
class CButton : public CWnd {
 public:
  CButton(CWnd* parent, const ControlTemplate& t) : CWnd(parent, t.id, t.text, t.style), kind_(t.kind) {}
  ControlKind Kind() const { return kind_; }
  int GetCheck() const { return check_; }
  void SetCheck(int check) { check_ = check; }
  InputResult OnUserClick() override;

 private:
  ControlKind kind_;
  int check_ = BST_UNCHECKED;
};

class CEdit : public CWnd {
 public:
  CEdit(CWnd* parent, const ControlTemplate& t);
  // A click puts the caret into the edit, and so does typing or pasting
  // into it, before the text changes: EN_SETFOCUS when the focus was
  // elsewhere.
  InputResult OnUserClick() override;
  // Setting the text notifies EN_CHANGE, as the platform's edit does.
  void SetWindowTextW(std::u16string_view text) override;
  // The limit binds what the user types, not what the program sets.
  void SetLimitText(UINT limit) { limit_ = limit; }
  UINT GetLimitText() const { return limit_; }
  // 0 shows the text as it is.
  void SetPasswordChar(WCHAR ch) { passwordChar_ = ch; }
  WCHAR GetPasswordChar() const { return passwordChar_; }
  BOOL SetReadOnly(BOOL readOnly = TRUE);
  bool IsReadOnly() const { return readOnly_; }
  // Replaces the text as a user would: clears it, then one character at a
  // time, each change notified.
  InputResult OnUserType(std::u16string_view text) override;
  // Replaces the text in one change, cut to the limit.
  InputResult OnUserPaste(std::u16string_view text) override;

 private:
  void TakeFocus();

  UINT limit_ = 30000;
  WCHAR passwordChar_ = 0;
  bool readOnly_ = false;
};

// A drop-down list: its text is the selected item's.
class CComboBox : public CWnd {
 public:
  using CWnd::CWnd;
  int AddString(std::u16string_view item);
  int InsertString(int index, std::u16string_view item);
  int DeleteString(UINT index);
  void ResetContent();
  int GetCount() const { return static_cast<int>(items_.size()); }
  int GetCurSel() const { return selection_; }
  // Selecting from the program sends no notification; CB_ERR when out of range.
  int SetCurSel(int index);
  std::u16string GetLBText(int index) const;
  int FindStringExact(int startAfter, std::u16string_view item) const;
  void SetWindowTextW(std::u16string_view text) override;
  InputResult OnUserSelect(int index) override;

 private:
  void SyncText();
  std::vector<std::u16string> items_;
  int selection_ = CB_ERR;
};

// Four fields of 0..255, each of which may be blank.
class CIPAddressCtrl : public CWnd {
 public:
  using CWnd::CWnd;
  void SetAddress(BYTE f0, BYTE f1, BYTE f2, BYTE f3);
  // Answers the number of fields that are not blank; blank ones read 0.
  int GetAddress(BYTE& f0, BYTE& f1, BYTE& f2, BYTE& f3) const;
  void ClearAddress();
  BOOL IsBlank() const;
  // Dotted text: up to four fields, an empty one blank, a larger number 255.
  void SetWindowTextW(std::u16string_view text) override;
  InputResult OnUserType(std::u16string_view text) override;

 private:
  bool ParseInto(std::u16string_view text);
  void SyncText();
  std::array<std::optional<BYTE>, 4> fields_{};
};

constexpr DWORD LVS_EX_CHECKBOXES = 0x00000004;
constexpr int LVCFMT_LEFT = 0x0000;
constexpr int LVCFMT_RIGHT = 0x0001;
constexpr int LVCFMT_CENTER = 0x0002;
constexpr UINT LVCF_FMT = 0x0001;
constexpr UINT LVCF_WIDTH = 0x0002;

struct LVCOLUMNW {
  UINT mask;
  int fmt;
  int cx;
};

// A list in report view: rows of texts under columns, one selected row;
// with LVS_EX_CHECKBOXES each row has a check box the user can click.
class CListCtrl : public CWnd {
 public:
  using CWnd::CWnd;
  // Both answer the previous extended style.
  DWORD SetExtendedStyle(DWORD style);
  DWORD GetExtendedStyle() const { return extendedStyle_; }
  // A width of -1 leaves the column at its default width.
  int InsertColumn(int index, std::u16string_view heading, int format = LVCFMT_LEFT, int width = -1);
  // Fills the fields the mask names; FALSE for no such column.
  BOOL GetColumn(int column, LVCOLUMNW* info) const;
  int InsertItem(int index, std::u16string_view text);
  BOOL SetItemText(int item, int subItem, std::u16string_view text);
  std::u16string GetItemText(int item, int subItem) const;
  int GetItemCount() const { return static_cast<int>(rows_.size()); }
  BOOL DeleteItem(int item);
  BOOL DeleteAllItems();
  const std::vector<std::u16string>& Columns() const { return headings_; }
  // A row's check box; FALSE for a row that is not there. The program may
  // set checks whether or not the boxes are shown.
  BOOL GetCheck(int item) const;
  BOOL SetCheck(int item, BOOL check = TRUE);
  // -1 when no row is selected.
  int GetSelectionMark() const { return selection_; }
  int SetSelectionMark(int item);
  InputResult OnUserSelect(int index) override;
  // The user clicks the row's check box into that state.
  InputResult OnUserCheck(int index, bool checked);

 private:
  struct Row {
    std::vector<std::u16string> texts;
    bool checked = false;
  };
  static constexpr int kDefaultColumnWidth = 60;
  std::vector<std::u16string> headings_;
  std::vector<LVCOLUMNW> columns_;
  std::vector<Row> rows_;
  DWORD extendedStyle_ = 0;
  int selection_ = -1;
};

// A vertical scroll bar: the user's scrolls reach the dialog as WM_VSCROLL
// with the scroll code and the bar.
class CScrollBar : public CWnd {
 public:
  using CWnd::CWnd;
  InputResult OnUserScroll(int code);
};

class CProgressCtrl : public CWnd {
 public:
  using CWnd::CWnd;
  void SetRange32(int lower, int upper);
  void GetRange(int& lower, int& upper) const;
  // Kept inside the range; answers the previous position.
  int SetPos(int pos);
  int GetPos() const { return pos_; }

 private:
  int lower_ = 0;
  int upper_ = 100;
  int pos_ = 0;
};

std::unique_ptr<CWnd> CreateControl(CWnd* parent, const ControlTemplate& t);
