/*
 * Runs a set of pages as one dialog, showing one page at a time and turning button clicks into
 * calls on the active page. DoModal creates the sheet from a template built in code, activates the
 * start page and hands over to the host's modal loop. Clicks arrive in OnChildNotify; Back and
 * Next go on to Step, which asks the old page to give way before SetActivePage brings up the new
 * one. pages_ and created_ run in parallel, and active_ indexes both.
 */
#include "platform/ui/property_sheet.h"

#include <algorithm>

#include "platform/ui/messages.h"
#include "platform/ui/sim/host.h"

namespace {

// The sheet's own buttons, below every page.
DialogTemplate SheetTemplate(const std::u16string& caption, bool wizard) {
  DialogTemplate t;
  t.caption = caption;
  // Finish starts hidden even in a wizard, until SetWizardButtons swaps it with Next. Without the
  // wizard flag just Cancel and Help are visible.
  t.controls = {{ID_WIZBACK, ControlKind::Button, u"< Back", wizard ? 0u : kControlHidden},
                {ID_WIZNEXT, ControlKind::Button, u"Next >", wizard ? kControlDefault : kControlHidden},
                {ID_WIZFINISH, ControlKind::Button, u"Finish", kControlHidden},
                {IDCANCEL, ControlKind::Button, u"Cancel", 0},
                {IDHELP, ControlKind::Button, u"Help", 0}};
  return t;
}

}  // namespace

CPropertyPage::CPropertyPage(UINT templateId) : CDialog(templateId) {}

BOOL CPropertyPage::OnSetActive() { return UpdateData(FALSE); }

// The answer decides whether Step may leave the page: FALSE keeps it active.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

LRESULT CPropertyPage::OnWizardBack() { return 0; }

LRESULT CPropertyPage::OnWizardNext() { return 0; }

BOOL CPropertyPage::OnWizardFinish() { return TRUE; }

void CPropertyPage::OnReset() { OnCancel(); }

void CPropertyPage::OnCancel() {}

CPropertySheet* CPropertyPage::GetSheet() const { return dynamic_cast<CPropertySheet*>(GetParent()); }

CPropertySheet::CPropertySheet(std::u16string caption, CWnd* parent, UINT selectPage)
    : CDialog(0, parent), startPage_(selectPage) {
  SetWindowTextW(caption);
}

void CPropertySheet::AddPage(CPropertyPage* page) {
  // GetSheet finds the sheet through this parent. The sheet stores the bare pointer and deletes
  // nothing, so the caller must keep the page alive while the sheet uses it.
  page->SetParent(this);
  pages_.push_back(page);
  created_.push_back(false);
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
  // Before the first activation active_ is -1, so GetActivePage gets null from here.
  return index >= 0 && index < GetPageCount() ? pages_[static_cast<size_t>(index)] : nullptr;
}

BOOL CPropertySheet::SetActivePage(int index) {
  CPropertyPage* page = GetPage(index);
  if (page == nullptr) return FALSE;
  // The old page is hidden but stays created, so it can be shown again later. Its OnKillActive is
  // not run here; Step does that, so a direct call switches pages without asking the old one.
  if (CPropertyPage* old = GetActivePage(); old != nullptr && old != page) old->ShowWindow(SW_HIDE);
  active_ = index;
  if (!created_[static_cast<size_t>(index)]) {
    // Marked before Create runs, so that a call back into SetActivePage for this page from within
    // Create does not create it twice.
    created_[static_cast<size_t>(index)] = true;
    if (!page->Create()) return FALSE;
  }
  page->ShowWindow(SW_SHOW);
  page->OnSetActive();
  return TRUE;
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* page) {
  const auto it = std::find(pages_.begin(), pages_.end(), page);
  return it != pages_.end() && SetActivePage(static_cast<int>(it - pages_.begin()));
}

INT_PTR CPropertySheet::DoModal() {
  if (pages_.empty()) return -1;
  // The flags are read at this moment, so PSH_WIZARD must be set in m_psh before DoModal is
  // called.
  if (!CreateFromTemplate(SheetTemplate(GetWindowTextW(), (m_psh.dwFlags & PSH_WIZARD) != 0))) return -1;
  SetActivePage(static_cast<int>(startPage_));
  // Code run while the start page is activated may already have ended the sheet; the modal loop is
  // then skipped and the stored result returned.
  if (!IsEnded()) GetUiHost()->RunModal(*this);
  return GetResult();
}

LRESULT CPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != PSM_SETWIZBUTTONS) return CDialog::WindowProc(message, wParam, lParam);
  SetWizardButtons(static_cast<DWORD>(lParam));
  return 0;
}

void CPropertySheet::SetWizardButtons(DWORD flags) {
  // Either finish flag puts Finish in the place of Next, but just PSWIZB_FINISH enables it. Flags
  // of 0x9 (Back and disabled Finish) thus enable Back, hide Next and show Finish greyed.
  const bool finish = (flags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) != 0;
  if (CWnd* back = CDialog::GetDlgItem(ID_WIZBACK)) back->EnableWindow((flags & PSWIZB_BACK) != 0);
  if (CWnd* next = CDialog::GetDlgItem(ID_WIZNEXT)) {
    next->ShowWindow(finish ? SW_HIDE : SW_SHOW);
    next->EnableWindow((flags & PSWIZB_NEXT) != 0);
  }
  if (CWnd* done = CDialog::GetDlgItem(ID_WIZFINISH)) {
    done->ShowWindow(finish ? SW_SHOW : SW_HIDE);
    done->EnableWindow((flags & PSWIZB_FINISH) != 0);
  }
}

void CPropertySheet::OnChildNotify(int id, int code) {
  CPropertyPage* page = GetActivePage();
  if (code != BN_CLICKED || page == nullptr) return CDialog::OnChildNotify(id, code);
  switch (id) {
    case ID_WIZBACK:
      return Step(page->OnWizardBack(), -1);
    case ID_WIZNEXT:
      return Step(page->OnWizardNext(), +1);
    case ID_WIZFINISH:
      // No data exchange first: the page reads its controls itself.
      if (page->OnWizardFinish()) EndDialog(ID_WIZFINISH);
      return;
    case IDCANCEL:
      // Escape and the close box arrive here as a click on Cancel does; with
      // the button greyed none of them ends the sheet.
      if (const CWnd* cancel = CDialog::GetDlgItem(IDCANCEL); cancel != nullptr && !cancel->IsWindowEnabled()) return;
      return Cancel();
    default:
      return CDialog::OnChildNotify(id, code);
  }
}

// The step is taken from the page active when the handler returned, which
// the handler may have changed.
void CPropertySheet::Step(LRESULT result, int direction) {
  if (result == -1) return;
  // Next on page 1 aims at page 2. Back on page 0 aims at -1, for which GetPage answers null
  // below, so the sheet stays where it is.
  int target = active_ + direction;
  if (result != 0) {
    const auto it = std::find_if(pages_.begin(), pages_.end(),
                                 [&](const CPropertyPage* p) { return p->GetTemplateId() == static_cast<UINT>(result); });
    if (it == pages_.end()) return;
    target = static_cast<int>(it - pages_.begin());
  }
  if (GetPage(target) == nullptr) return;
  // Asked after the target is known to exist, so a page is not made to read its controls when
  // there is nowhere to go.
  if (!GetActivePage()->OnKillActive()) return;
  SetActivePage(target);
}

void CPropertySheet::Cancel() {
  for (size_t i = 0; i < pages_.size(); ++i) {
    // Pages that were never shown have not been created and are passed over. The others are told
    // before the sheet ends.
    if (created_[i]) pages_[i]->OnReset();
  }
  EndDialog(IDCANCEL);
}
