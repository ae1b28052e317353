/*
 * Answers the property-sheet system's callbacks for the document and device sheets, which share
 * PropertySheets and differ in their page table and error line. On INIT the private part is
 * updated and the settings paths are built before the printer's name and port are written; the
 * pages come last, all carrying the same parameter block. The pages come back here for
 * notifications and help, through PageNotifyProc and ShowContextHelp, and the help calls open the
 * file named by g_HelpPath.
 */
#include "drv2kui/pages/property_sheets.h"

#include <string>

#include "common/build_table.h"
#include "common/debug_output.h"
#include "common/hook_guard.h"
#include "common/item_names.h"
#include "common/settings_file.h"
#include "common/string_resource.h"
#include "common/text_files.h"
#include "drv2kui/build_table.h"
#include "drv2kui/devmode/private_part.h"
#include "drv2kui/devmode/ui_devmode.h"
#include "drv2kui/options/opt_items.h"
#include "drv2kui/pages/other_options_page.h"
#include "drv2kui/pages/page_resources.h"
#include "drv2kui/pages/user_forms_page.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/spooler/winspool.h"
#include "platform/win/errors.h"
#include "platform/win/profile.h"

namespace {

// The buffer the port query is given; a printer whose level-5 record needs
// more counts as one whose port cannot be read.
constexpr DWORD kPrinterInfoBytes = 1024;

constexpr int IDC_ABOUT_PICTURE = 1221;

// Context help of the pages' controls, ended by 0, 0.
DWORD g_HelpIds[] = {1111, 1021, 1112, 1021, 1113, 1021, 0, 0};

// One page of a sheet. The procedure is entered through its GuardedHook wrapper, and the title
// number equals the template number in each row below.
struct PageEntry {
  WORD templateId;
  DLGPROC proc;
  int titleIndex;
  int titleId;
};
// The pages are added in the order of these rows.
constexpr PageEntry kDocumentPages[] = {
    {IDD_USER_FORMS, &GuardedHook<&UserFormsDlgProc, FALSE>::Call, 7, 117},
    {IDD_OTHER_SETTINGS, &GuardedHook<&OtherOptionsDlgProc, FALSE>::Call, 2, 113},
};
constexpr PageEntry kDevicePages[] = {{IDD_ABOUT, &GuardedHook<&VersionDlgProc, FALSE>::Call, 9, 122}};

// The public DEVMODE's own codes go into the private part, and the
// printer's user forms with them.
void TakePublicSettings(POEMUIPSPARAM param) {
  if (param->pOEMDM == nullptr) return;
  ChangePrivatePart(param->pOEMDM, [&](OEMDEV& r) {
    // Without a public DEVMODE the copied codes stay as they were, but the user forms are still
    // refreshed.
    if (const DEVMODEW* dm = param->pPublicDM) {
      r.Orientation = dm->dmOrientation;
      r.xResolution = dm->dmPrintQuality;
      r.yResolution = dm->dmYResolution;
      r.PaperSize = dm->dmPaperSize;
      r.PaperSource = dm->dmDefaultSource;
      r.Copies = dm->dmCopies;
      r.Collate = dm->dmCollate;
    }
    // This count is what limits the user rows in the zoom paper list.
    r.user.last = static_cast<SHORT>(Get_CustomForms(param->hPrinter, r));
  });
}

// Answers what the last add returned, or 0 for an empty table; InitSheet passes it on as the
// sheet's result.
LONG_PTR AddPages(PPROPSHEETUI_INFO info, POEMUIPSPARAM param, const PageEntry* pages, size_t count) {
  LONG_PTR result = 0;
  for (size_t i = 0; i < count; ++i) {
    PROPSHEETPAGEW page{};
    page.dwSize = sizeof page;
    // PSP_USETITLE makes pszTitle the tab's text, and PSP_HASHELP enables the Help button, whose
    // click arrives as PSN_HELP in PageNotifyProc.
    page.dwFlags = PSP_USETITLE | PSP_HASHELP;
    page.hInstance = PageResources();
    page.pszTemplate = MAKEINTRESOURCEW(static_cast<UINT>(pages[i].templateId));
    page.pszTitle = GetStringResource(g_SharedBuild, param->hOEMHeap, pages[i].titleIndex, pages[i].titleId);
    page.pfnDlgProc = pages[i].proc;
    // WM_INITDIALOG hands the page description to the dialog, and the page takes the block from
    // this field into its window data.
    page.lParam = reinterpret_cast<LPARAM>(param);
    result = info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_ADD_PROPSHEETPAGEW, reinterpret_cast<LPARAM>(&page), 0);
  }
  return result;
}

// INIT: the private part brought up to date, the printer's name and port in
// the settings file, then the pages.
LONG_PTR InitSheet(PPROPSHEETUI_INFO info, const PageEntry* pages, size_t count) {
  auto* param = reinterpret_cast<POEMUIPSPARAM>(info->lParamInit);
  if (param == nullptr) return 0;
  TakePublicSettings(param);
  GetItemValues(g_SharedBuild);
  // The option items build the paths when Unidrv asks for them first; a
  // sheet opened before that must not write to a path never built.
  InitDatFilePaths(g_SharedBuild);
  // A null value would make WritePrivateProfileStringW delete the key, so nothing is written
  // without a name.
  if (param->pPrinterName != nullptr) {
    WritePrivateProfileStringW(SECTION_DRVDRV, KEY_MDL, param->pPrinterName, SettingsFilePath().c_str());
  }
  WritePortName(param->hPrinter);
  return AddPages(info, param, pages, count);
}

// S_OK only says that the call was understood. The outcome is in info->Result, so an INIT without
// a parameter block still answers S_OK, with a result of 0 and no pages.
HRESULT PropertySheets(PPROPSHEETUI_INFO info, LPARAM lParam, const char16_t* invalidLine, const PageEntry* pages,
                       size_t count) {
  // The other fields are read only once the version shows that the block has the expected layout.
  if (info == nullptr || info->Version != PROPSHEETUI_INFO_VERSION) {
    SetLastError(ERROR_INVALID_PARAMETER);
    DBGMSG(DBG_WARNING, invalidLine);
    return E_FAIL;
  }
  switch (info->Reason) {
    case PROPSHEETUI_REASON_INIT:
      info->Result = static_cast<ULONG_PTR>(InitSheet(info, pages, count));
      break;
    case PROPSHEETUI_REASON_GET_INFO_HEADER: {
      // Static, because pTitle still points at it after the return.
      static WCHAR title[] = u"OEM UI Page";
      if (auto* header = reinterpret_cast<PPROPSHEETUI_INFO_HEADER>(lParam)) header->pTitle = title;
      info->Result = 1;
      break;
    }
    case PROPSHEETUI_REASON_DESTROY:
      info->Result = 1;
      break;
    case PROPSHEETUI_REASON_SET_RESULT: {
      auto* result = reinterpret_cast<PSETRESULT_INFO>(lParam);
      // Passes on the result that a page has set; a null block counts as 0.
      info->Result = result ? static_cast<ULONG_PTR>(result->Result) : 0;
      break;
    }
    default:
      info->Result = 0;
      break;
  }
  return S_OK;
}

// Logs each public value beside its private counterpart, so that a difference between the two can
// be seen; neither is changed.
void DumpSettings(HWND hDlg) {
  auto* param = reinterpret_cast<POEMUIPSPARAM>(GetWindowLongPtrW(hDlg, DWLP_USER));
  if (param == nullptr || param->pPublicDM == nullptr) return;
  const DEVMODEW* dm = param->pPublicDM;
  const OEMDEV r = ReadPrivatePart(param->pOEMDM);
  DBGMSG(DBG_VERBOSE, UITEXT("dmOrientation=%d, Orientation=%d\r\n"), dm->dmOrientation, r.Orientation);
  DBGMSG(DBG_VERBOSE, UITEXT("dmPaperSize=%d, PaperSize=%d\r\n"), dm->dmPaperSize, r.PaperSize);
  DBGMSG(DBG_VERBOSE, UITEXT("dmDefaultSource=%d, PaperSource=%d\r\n"), dm->dmDefaultSource, r.PaperSource);
  DBGMSG(DBG_VERBOSE, UITEXT("dmCopies=%d, Copies=%d\r\n"), dm->dmCopies, r.Copies);
  DBGMSG(DBG_VERBOSE, UITEXT("dmCollate=%d, Collate=%d\r\n"), dm->dmCollate, r.Collate);
  // TakePublicSettings does not copy dmDuplex, so this pair can differ even right after INIT.
  DBGMSG(DBG_VERBOSE, UITEXT("dmDuplex=%d, DSided=%d\r\n"), dm->dmDuplex, r.DSided);
}

// Stretches the bitmap over the whole item without keeping its proportions. A bitmap that cannot
// be loaded or measured gives a dark grey area instead.
void DrawAboutPicture(const DRAWITEMSTRUCT* item) {
  HBITMAP bitmap = LoadBitmapW(PageResources(), MAKEINTRESOURCEW(static_cast<UINT>(IDB_ABOUT)));
  BITMAP info{};
  if (bitmap == nullptr || GetObjectW(bitmap, sizeof info, &info) == 0 || info.bmWidth == 0) {
    FillRect(item->hDC, &item->rcItem, static_cast<HBRUSH>(GetStockObject(DKGRAY_BRUSH)));
    // The bitmap may have loaded and only the measuring failed, so it still has to be freed.
    if (bitmap) DeleteObject(bitmap);
    return;
  }
  HDC memory = CreateCompatibleDC(item->hDC);
  HGDIOBJ old = SelectObject(memory, bitmap);
  StretchBlt(item->hDC, item->rcItem.left, item->rcItem.top, item->rcItem.right - item->rcItem.left,
             item->rcItem.bottom - item->rcItem.top, memory, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
  // The old bitmap goes back first, since a bitmap should not be deleted while a DC has it
  // selected.
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(bitmap);
}

}  // namespace

HRESULT hrOEMDocumentPropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) {
  return PropertySheets(pPSUIInfo, lParam, UIERRORTEXT("OEMDocumentPropertySheets() ERROR_INVALID_PARAMETER.\r\n"),
                        kDocumentPages, std::size(kDocumentPages));
}

HRESULT hrOEMDevicePropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) {
  return PropertySheets(pPSUIInfo, lParam, UIERRORTEXT("hrOEMDevicePropertySheets() ERROR_INVALID_PARAMETER.\r\n"),
                        kDevicePages, std::size(kDevicePages));
}

// A failed query or a null port name falls back to the build's default port, so the value handed
// over for the key comes from one or the other.
void WritePortName(HANDLE hPrinter) {
  BYTE buffer[kPrinterInfoBytes] = {};
  DWORD needed = 0;
  const BOOL ok = GetPrinterW(hPrinter, 5, buffer, sizeof buffer, &needed);
  DBGMSG(DBG_VERBOSE, UITEXT("GetPrinter(), R:%d\r\n"), ok);
  const auto* info = reinterpret_cast<const PRINTER_INFO_5W*>(buffer);
  // On success this points into the local buffer, so it is good only until the function returns.
  LPCWSTR port = ok && info->pPortName != nullptr ? info->pPortName : g_UiBuild.defaultPort;
  WritePrivateProfileStringW(SECTION_DRVSPA, KEY_ZPORT, port, SettingsFilePath().c_str());
  DBGMSG(DBG_VERBOSE, UITEXT("Write [DRVSPA] zPort=%s\r\n"), port);
}

// The answer also goes into DWLP_MSGRESULT, because a dialog procedure's own return value only
// says whether it handled the message. The 0 left for the logged codes accepts activation, lets
// the page lose it and reports an apply without error.
LRESULT PageNotifyProc(HWND hDlg, int code, int pageFlag) {
  LRESULT result = 0;
  switch (code) {
    case PSN_HELP:
      ShowHelp(hDlg, HELP_CONTEXT_PAGES);
      result = TRUE;
      break;
    case PSN_SETACTIVE:
    case PSN_KILLACTIVE:
    case PSN_APPLY:
    case PSN_RESET:
      DBGMSG(DBG_VERBOSE, UITEXT("PageNotifyProc() page %d, code %d\r\n"), pageFlag, code);
      DumpSettings(hDlg);
      break;
    default:
      break;
  }
  SetWindowLongPtrW(hDlg, DWLP_MSGRESULT, result);
  return result;
}

// BuildHelpPath has to run first, since g_HelpPath is empty until then.
void ShowHelp(HWND hWnd, ULONG_PTR contextId) { WinHelpW(hWnd, g_HelpPath, HELP_CONTEXT, contextId); }

// WM_HELP names the control in its HELPINFO, WM_CONTEXTMENU in wParam. Either way WinHelp looks
// the control's id up in the pairs of g_HelpIds: control 1111 leads to topic 1021.
BOOL ShowContextHelp(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_HELP) {
    const auto* help = reinterpret_cast<const HELPINFO*>(lParam);
    WinHelpW(help ? static_cast<HWND>(help->hItemHandle) : nullptr, g_HelpPath, HELP_WM_HELP,
             reinterpret_cast<ULONG_PTR>(g_HelpIds));
  } else {
    WinHelpW(reinterpret_cast<HWND>(wParam), g_HelpPath, HELP_CONTEXTMENU, reinterpret_cast<ULONG_PTR>(g_HelpIds));
  }
  return TRUE;
}

INT_PTR VersionDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      return header ? PageNotifyProc(hDlg, static_cast<int>(header->code), PAGE_ABOUT) : FALSE;
    }
    case WM_HELP:
    case WM_CONTEXTMENU:
      return ShowContextHelp(message, wParam, lParam);
    case WM_INITDIALOG:
      // PageNotifyProc reads the block from here when it logs the settings; a null page
      // description stores 0, and the log is then skipped.
      SetWindowLongPtrW(hDlg, DWLP_USER, reinterpret_cast<const PROPSHEETPAGEW*>(lParam)
                                             ? reinterpret_cast<const PROPSHEETPAGEW*>(lParam)->lParam
                                             : 0);
      return TRUE;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      // Only a full redraw of the picture is answered; focus and selection changes are left alone.
      if (item == nullptr || item->CtlID != IDC_ABOUT_PICTURE || !(item->itemAction & ODA_DRAWENTIRE)) return FALSE;
      DrawAboutPicture(item);
      return TRUE;
    }
    case WM_COMMAND:
      // OK and Cancel count as handled although nothing is done for them.
      return LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL;
    default:
      return FALSE;
  }
}
