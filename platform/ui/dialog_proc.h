// Dialogs run by a dialog procedure, as the platform's plain window calls
// know them: modal dialog boxes and property pages made from a module's
// template, the calls on their controls by handle, the messages and records
// a dialog procedure receives, and the help viewer.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi/dib.h"
#include "platform/ui/dialog.h"
#include "platform/ui/messages.h"
#include "platform/ui/top_windows.h"

using DLGPROC = INT_PTR (*)(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

// Scroll codes of WM_VSCROLL.
constexpr int SB_LINEUP = 0;
constexpr int SB_LINEDOWN = 1;
constexpr int SB_PAGEUP = 2;
constexpr int SB_PAGEDOWN = 3;
constexpr int SB_THUMBPOSITION = 4;
constexpr int SB_THUMBTRACK = 5;
constexpr int SB_TOP = 6;
constexpr int SB_BOTTOM = 7;
constexpr int SB_ENDSCROLL = 8;

constexpr UINT EM_LIMITTEXT = 0x00C5;
constexpr UINT LB_ADDSTRING = 0x0180;
constexpr UINT LB_INSERTSTRING = 0x0181;
constexpr UINT LB_SETCURSEL = 0x0186;
constexpr UINT LB_GETCURSEL = 0x0188;
constexpr UINT LB_RESETCONTENT = 0x0184;
constexpr UINT LB_GETCOUNT = 0x018B;
constexpr LRESULT LB_ERR = -1;

// Window data of a dialog (64-bit offsets).
constexpr int DWLP_MSGRESULT = 0;
constexpr int DWLP_DLGPROC = 8;
constexpr int DWLP_USER = 16;

// Property-sheet notifications and the page's message to its sheet.
constexpr UINT PSM_CHANGED = WM_USER + 104;
constexpr int PSN_SETACTIVE = -200;
constexpr int PSN_KILLACTIVE = -201;
constexpr int PSN_APPLY = -202;
constexpr int PSN_RESET = -203;
constexpr int PSN_HELP = -205;

constexpr DWORD PSP_DLGINDIRECT = 0x00000001;
constexpr DWORD PSP_USETITLE = 0x00000008;
constexpr DWORD PSP_HASHELP = 0x00000020;

// The page description of the version that carries hActCtx.
struct PROPSHEETPAGEW {
  DWORD dwSize;
  DWORD dwFlags;
  HINSTANCE hInstance;
  LPCWSTR pszTemplate;  // a template by number: MAKEINTRESOURCEW(id)
  HICON hIcon;
  LPCWSTR pszTitle;
  DLGPROC pfnDlgProc;
  LPARAM lParam;
  PVOID pfnCallback;
  UINT* pcRefParent;
  LPCWSTR pszHeaderTitle;
  LPCWSTR pszHeaderSubTitle;
  HANDLE hActCtx;
};
using LPPROPSHEETPAGEW = PROPSHEETPAGEW*;
using LPCPROPSHEETPAGEW = const PROPSHEETPAGEW*;

struct NMHDR {
  HWND hwndFrom;
  UINT_PTR idFrom;
  UINT code;
};
using LPNMHDR = NMHDR*;

constexpr UINT ODT_BUTTON = 4;
constexpr UINT ODA_DRAWENTIRE = 0x0001;
constexpr UINT ODA_SELECT = 0x0002;
constexpr UINT ODA_FOCUS = 0x0004;

struct DRAWITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemAction;
  UINT itemState;
  HWND hwndItem;
  HDC hDC;
  RECT rcItem;
  ULONG_PTR itemData;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

constexpr int HELPINFO_WINDOW = 1;
struct HELPINFO {
  UINT cbSize;
  int iContextType;
  int iCtrlId;
  HANDLE hItemHandle;
  DWORD_PTR dwContextId;
  POINT MousePos;
};
using LPHELPINFO = HELPINFO*;

constexpr UINT HELP_CONTEXT = 0x0001;
constexpr UINT HELP_CONTEXTMENU = 0x000A;
constexpr UINT HELP_WM_HELP = 0x000C;

// A dialog whose messages go to a dialog procedure; its window data holds
// DWLP_MSGRESULT and DWLP_USER.
class CDlgProcDialog : public CDialog {
 public:
  CDlgProcDialog(const DialogTemplate& t, CWnd* owner, DLGPROC proc, LPARAM initParam);
  // Creates the controls and sends WM_INITDIALOG with the parameter.
  BOOL CreateWindowFromTemplate();
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnChildNotify(int id, int code) override;
  void OnSysCommand(UINT id, LPARAM lParam) override;
  LONG_PTR WindowLong(int index) const;
  LONG_PTR SetWindowLong(int index, LONG_PTR value);
  const DialogTemplate& Template() const { return template_; }

 private:
  DialogTemplate template_;
  DLGPROC proc_;
  LPARAM initParam_;
  LONG_PTR msgResult_ = 0;
  LONG_PTR user_ = 0;
};

// A modal dialog of the module's template; the host drives it. The result
// of EndDialog, or -1 when the template is missing.
INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND owner, DLGPROC proc, LPARAM initParam);
BOOL EndDialog(HWND dialog, INT_PTR result);

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
// Checks `checkId` and clears the others from firstId to lastId; a range
// given backwards names no button, so nothing changes.
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);
LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
HWND GetParent(HWND window);
LONG_PTR GetWindowLongPtrW(HWND window, int index);
LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value);
// GetWindowRect (top_windows.h) answers a control's place in screen pixels
// (the dialog at the origin), from its template position in dialog units.
// Moves points from one window's coordinates to another's (null: screen).
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
// Nothing is drawn without a screen; the call succeeds.
BOOL UpdateWindow(HWND window);

// The help viewer; without one here every call is recorded (sim/help.h).
BOOL WinHelpW(HWND window, LPCWSTR file, UINT command, ULONG_PTR data);

// The dialog base units of the templates' font at 96 dpi: a dialog unit is
// a quarter of the first across and an eighth of the second down.
constexpr int kDialogUnitPixelsX = 6;
constexpr int kDialogUnitPixelsY = 13;
