// The pages the plug-in adds to the printer's two property sheets: the
// document sheet (user-defined sizes, then "Other Settings") and the device
// sheet (About), the notification and help handling the pages share.
#pragma once

#include "platform/unidrv/oemui.h"

// Page flags the pages pass to PageNotifyProc.
constexpr int PAGE_OTHER_SETTINGS = 4;
constexpr int PAGE_USER_FORMS = 5;
constexpr int PAGE_ABOUT = 7;

// Help context of every page's Help button.
constexpr ULONG_PTR HELP_CONTEXT_PAGES = 1003;

HRESULT hrOEMDocumentPropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam);
HRESULT hrOEMDevicePropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam);

// The printer's port, or the build's default when the spooler cannot say,
// as [DRVSPA] zPort of the settings file.
void WritePortName(HANDLE hPrinter);

// The pages' WM_NOTIFY: help on PSN_HELP, otherwise nothing; the result is
// also the dialog's DWLP_MSGRESULT.
LRESULT PageNotifyProc(HWND hDlg, int code, int pageFlag);
void ShowHelp(HWND hWnd, ULONG_PTR contextId);
// WM_HELP and WM_CONTEXTMENU of a page: the help-id table's context help.
BOOL ShowContextHelp(UINT message, WPARAM wParam, LPARAM lParam);

INT_PTR VersionDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
