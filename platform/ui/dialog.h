// Dialogs built from a template of the current resource module: modal ones
// run by the host in force, and the routing of their controls' notifications
// to the handlers of the message map.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/resources.h"
#include "platform/ui/window.h"

constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_SEPARATOR = 0x0800;

struct HICON__;
using HICON = HICON__*;

// The window's system menu; only its items are kept.
class CMenu {
 public:
  struct Item {
    UINT flags;
    UINT_PTR id;
    std::u16string text;
  };
  BOOL AppendMenuW(UINT flags, UINT_PTR id = 0, LPCWSTR text = nullptr);
  const std::vector<Item>& Items() const { return items_; }

 private:
  std::vector<Item> items_;
};

class CDialog;

class CDataExchange {
 public:
  CDataExchange(CDialog* dialog, BOOL saveAndValidate) : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}
  CDialog* m_pDlgWnd;
  BOOL m_bSaveAndValidate;
};

class CDialog : public CWnd {
 public:
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);

  // Creates the dialog, lets the host drive it until it ends, and answers
  // the result of EndDialog; -1 when the template is missing.
  virtual INT_PTR DoModal();
  // Creates the controls from the template and runs OnInitDialog, without
  // a host: tests drive the dialog directly afterwards.
  BOOL Create();
  // The dialog that shows inside this one (a property sheet's active page),
  // whose controls the user reaches through this dialog; null for most.
  virtual CDialog* ActiveChild() const { return nullptr; }
  void EndDialog(int result);
  bool IsEnded() const { return ended_; }
  int GetResult() const { return result_; }
  UINT GetTemplateId() const { return templateId_; }

  virtual BOOL OnInitDialog();
  virtual void DoDataExchange(CDataExchange* pDX);
  BOOL UpdateData(BOOL saveAndValidate = TRUE);
  virtual void OnOK();
  virtual void OnCancel();
  virtual void OnSysCommand(UINT id, LPARAM lParam);

  // The control of that id, also among the active child's.
  CWnd* GetDlgItem(int id) const;
  const std::vector<std::unique_ptr<CWnd>>& Controls() const { return controls_; }
  void SetDlgItemTextW(int id, std::u16string_view text);
  std::u16string GetDlgItemTextW(int id) const;
  void CheckDlgButton(int id, UINT check);
  UINT IsDlgButtonChecked(int id) const;
  // Checks `checkId` and clears every other button from firstId to lastId;
  // the button to check may lie outside that range.
  void CheckRadioButton(int firstId, int lastId, int checkId);
  // The other radio buttons of the group `button` belongs to: from the
  // control that starts the group up to the next group.
  std::vector<CButton*> RadioGroup(const CWnd& button) const;
  // The id Enter clicks: the button made DEFAULT in the template, else IDOK.
  int GetDefID() const;

  // Null when the template gives the window no system menu.
  CMenu* GetSystemMenu(BOOL revert);
  HICON SetIcon(HICON icon, BOOL big);
  HICON GetIcon(BOOL big) const { return big ? bigIcon_ : smallIcon_; }

  void OnChildNotify(int id, int code) override;

 protected:
  BOOL CreateFromTemplate(const DialogTemplate& t);

 private:
  UINT templateId_;
  std::vector<std::unique_ptr<CWnd>> controls_;
  std::unique_ptr<CMenu> systemMenu_;
  HICON bigIcon_ = nullptr;
  HICON smallIcon_ = nullptr;
  bool ended_ = false;
  int result_ = 0;
};

// Adds the background colour the extended dialog paints with.
class CDialogEx : public CDialog {
 public:
  using CDialog::CDialog;
  void SetBackgroundColor(COLORREF color, BOOL repaint = TRUE);
  COLORREF GetBackgroundColor() const { return background_; }

 private:
  COLORREF background_ = RGB(240, 240, 240);
};

// Binds a member to the template's control of that id; null when the
// template has no such control of that class.
template <class T>
void DDX_Control(CDataExchange* pDX, int id, T*& member) {
  member = dynamic_cast<T*>(pDX->m_pDlgWnd->GetDlgItem(id));
}

// Reads the check box into value (1 checked, else 0), or checks it by value.
void DDX_Check(CDataExchange* pDX, int id, int& value);
// An icon of the current resource module; null when it has none of that id.
HICON LoadIconW(HINSTANCE module, UINT id);

// The platform's calls on a dialog window by its handle, for dialog
// procedures that hold an HWND rather than a class of the library.
// Null when the window is no dialog or has no control of that id.
HWND GetDlgItem(HWND dialog, int id);
// Copies the control's text, cut to size - 1 units and terminated; answers
// the units copied, 0 (with an empty buffer) without such a control.
UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR text, int size);
BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
