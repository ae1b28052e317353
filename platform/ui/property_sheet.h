// Property sheets and their pages, used here as wizards. A page is a dialog
// of its own template, created the first time it becomes active; the sheet
// holds the Back, Next, Finish, Cancel and Help buttons, and the user
// reaches the active page's controls through it.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/dialog.h"
#include "platform/ui/messages.h"

constexpr int ID_WIZBACK = 12323;
constexpr int ID_WIZNEXT = 12324;
constexpr int ID_WIZFINISH = 12325;
constexpr int IDHELP = 9;

constexpr UINT PSM_SETWIZBUTTONS = WM_USER + 112;
constexpr DWORD PSWIZB_BACK = 0x1;
constexpr DWORD PSWIZB_NEXT = 0x2;
constexpr DWORD PSWIZB_FINISH = 0x4;
constexpr DWORD PSWIZB_DISABLEDFINISH = 0x8;
constexpr DWORD PSH_WIZARD = 0x00000020;

struct PROPSHEETHEADERW {
  DWORD dwSize;
  DWORD dwFlags;
};

class CPropertySheet;

class CPropertyPage : public CDialog {
 public:
  explicit CPropertyPage(UINT templateId);

  // The default writes the members into the controls.
  virtual BOOL OnSetActive();
  // The default reads the controls into the members.
  virtual BOOL OnKillActive();
  // 0 steps to the neighbouring page of the page active when the handler
  // returns, -1 stays, another value names the template of the page to go
  // to.
  virtual LRESULT OnWizardBack();
  virtual LRESULT OnWizardNext();
  // TRUE ends the wizard.
  virtual BOOL OnWizardFinish();
  // The sheet's Cancel reaches each created page here; the default calls
  // OnCancel, which for a page does nothing of its own.
  virtual void OnReset();
  void OnCancel() override;

  CPropertySheet* GetSheet() const;
};

class CPropertySheet : public CDialog {
 public:
  CPropertySheet(std::u16string caption, CWnd* parent, UINT selectPage);

  void AddPage(CPropertyPage* page);
  int GetPageCount() const { return static_cast<int>(pages_.size()); }
  CPropertyPage* GetPage(int index) const;
  int GetActiveIndex() const { return active_; }
  CPropertyPage* GetActivePage() const { return GetPage(active_); }
  // Creates the page when it is first shown and runs its OnSetActive.
  BOOL SetActivePage(int index);
  BOOL SetActivePage(CPropertyPage* page);

  // Creates the sheet's buttons and its start page, then lets the host run
  // it; answers ID_WIZFINISH, IDCANCEL or -1 without pages.
  INT_PTR DoModal() override;
  CDialog* ActiveChild() const override { return GetActivePage(); }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnChildNotify(int id, int code) override;

  PROPSHEETHEADERW m_psh{sizeof(PROPSHEETHEADERW), 0};

 private:
  void Step(LRESULT result, int direction);
  void SetWizardButtons(DWORD flags);
  void Cancel();

  std::vector<CPropertyPage*> pages_;
  std::vector<bool> created_;
  UINT startPage_;
  int active_ = -1;
};
