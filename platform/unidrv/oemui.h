// The interfaces between Unidrv's user interface and an OEM UI plug-in: the
// plug-in's object (IPrintOemUI), the driver services the host publishes to
// it (IPrintOemDriverUI), and the records of the common property-sheet
// system through which the plug-in adds option items and pages.
#pragma once

#include "platform/gdi/devmode.h"
#include "platform/unidrv/ddi.h"
#include "platform/unidrv/oem_dmparam.h"
#include "platform/ui/dialog_proc.h"
#include "platform/win/com.h"
#include "platform/win/types.h"

// QueryInterface compares the full sixteen bytes, so changing one of them would make a plug-in
// deny the interface.
inline constexpr IID IID_IPrintOemUI = {0xC6A7A9D0, 0x774C, 0x11D1, {0x94, 0x7F, 0x00, 0xA0, 0xC9, 0x06, 0x40, 0xB8}};
inline constexpr IID IID_IPrintOemDriverUI = {
    0x92B05D50, 0x78BC, 0x11D1, {0x94, 0x80, 0x00, 0xA0, 0xC9, 0x06, 0x40, 0xB8}};

// Declared but not defined here, which makes HICON a pointer type of its own that the compiler
// will not mix with other handles.
struct HICON__;
using HICON = HICON__*;

// ---- Option items of the common property sheet ----

// Kinds of an option type.
constexpr BYTE TVOT_2STATES = 0;
constexpr BYTE TVOT_3STATES = 1;
// DocumentSheet::Select checks this kind against the limits for copies and not against the type's
// Count.
constexpr BYTE TVOT_UDARROW = 2;
constexpr BYTE TVOT_TRACKBAR = 3;
constexpr BYTE TVOT_SCROLLBAR = 4;
constexpr BYTE TVOT_LISTBOX = 5;
constexpr BYTE TVOT_COMBOBOX = 6;
constexpr BYTE TVOT_EDITBOX = 7;
constexpr BYTE TVOT_PUSHBUTTON = 8;
constexpr BYTE TVOT_CHKBOX = 9;

// OPTITEM Flags.
constexpr DWORD OPTIF_COLLAPSE = 0x00000001;
constexpr DWORD OPTIF_HIDE = 0x00000002;
constexpr DWORD OPTIF_CALLBACK = 0x00000004;
// The sheet sets this bit before it calls the plug-in back, and it stays set until TakeChanged
// clears it. The flags are separate bits, so an item both changed and checked holds 0x08 | 0x40 =
// 0x48.
constexpr DWORD OPTIF_CHANGED = 0x00000008;
constexpr DWORD OPTIF_CHANGEONCE = 0x00000010;
constexpr DWORD OPTIF_DISABLED = 0x00000020;
// The state of the extra check box is kept here in the item's Flags, not in EXTCHKBOX, so checking
// it leaves Sel as it was.
constexpr DWORD OPTIF_ECB_CHECKED = 0x00000040;
constexpr DWORD OPTIF_EXT_HIDE = 0x00000080;
constexpr DWORD OPTIF_EXT_DISABLED = 0x00000100;
// Tells that pOIExt holds a valid pointer; without it the field is not to be read.
constexpr DWORD OPTIF_HAS_POIEXT = 0x00010000;

// The public DEVMODE fields that a standard item stands for.
constexpr BYTE DMPUB_NONE = 0;
constexpr BYTE DMPUB_ORIENTATION = 1;
constexpr BYTE DMPUB_SCALE = 2;
constexpr BYTE DMPUB_COPIES_COLLATE = 3;
constexpr BYTE DMPUB_DEFSOURCE = 4;
constexpr BYTE DMPUB_PRINTQUALITY = 5;
constexpr BYTE DMPUB_COLOR = 6;
constexpr BYTE DMPUB_DUPLEX = 7;
constexpr BYTE DMPUB_TTOPTION = 8;
constexpr BYTE DMPUB_FORMNAME = 9;
constexpr BYTE DMPUB_ICMMETHOD = 10;
constexpr BYTE DMPUB_ICMINTENT = 11;
constexpr BYTE DMPUB_MEDIATYPE = 12;
constexpr BYTE DMPUB_DITHERTYPE = 13;
constexpr BYTE DMPUB_OUTPUTBIN = 14;
constexpr BYTE DMPUB_QUALITY = 15;
constexpr BYTE DMPUB_NUP = 16;
constexpr BYTE DMPUB_PAGEORDER = 17;
// The standard fields end at 17, so the values from 18 to 99 stand for nothing in this list.
constexpr BYTE DMPUB_USER = 100;

struct OPTPARAM {
  WORD cbSize;
  BYTE Flags;
  BYTE Style;
  LPWSTR pData;
  ULONG_PTR IconID;
  LPARAM lParam;
  ULONG_PTR dwReserved[2];
};
using POPTPARAM = OPTPARAM*;

struct OPTTYPE {
  WORD cbSize;
  BYTE Type;
  BYTE Flags;
  // The number of choices for a list-like kind, where valid selections run from 0 to Count - 1.
  WORD Count;
  WORD BegCtrlID;
  POPTPARAM pOptParam;
  WORD Style;
  WORD wReserved[3];
  ULONG_PTR dwReserved[3];
};
using POPTTYPE = OPTTYPE*;

struct OIEXT {
  WORD cbSize;
  WORD Flags;
  HINSTANCE hInstCaller;
  LPWSTR pHelpFile;
  ULONG_PTR dwReserved[4];
};
using POIEXT = OIEXT*;

struct EXTCHKBOX {
  WORD cbSize;
  WORD Flags;
  LPWSTR pTitle;
  LPWSTR pSeparator;
  LPWSTR pCheckedName;
  ULONG_PTR IconID;
  WORD wReserved[4];
  ULONG_PTR dwReserved[2];
};
using PEXTCHKBOX = EXTCHKBOX*;

// One row of the option tree. The driver's and the plug-in's rows lie side by side in one array,
// so both sides must agree on the size and layout of this record.
struct OPTITEM {
  WORD cbSize;
  BYTE Level;
  BYTE DlgPageIdx;
  DWORD Flags;
  ULONG_PTR UserData;
  LPWSTR pName;
  // Both names share the same storage, and the kind of the option type decides which one holds.
  // DocumentSheet reads and writes Sel, the index or number; pSel is for kinds whose value is
  // text.
  union {
    LONG Sel;
    LPWSTR pSel;
  };
  // Null when the item has no extra check box; SetCollate finds its item by this pointer.
  PEXTCHKBOX pExtChkBox;
  // May be null, and Select then treats the item as having no choices.
  POPTTYPE pOptType;
  DWORD HelpIndex;
  BYTE DMPubID;
  BYTE UserItemID;
  WORD wReserved;
  POIEXT pOIExt;
  ULONG_PTR dwReserved[3];
};
using POPTITEM = OPTITEM*;

// Why the property sheet calls an item's callback.
constexpr WORD CPSUICB_REASON_SEL_CHANGED = 0;
constexpr WORD CPSUICB_REASON_PUSHBUTTON = 1;
constexpr WORD CPSUICB_REASON_ECB_CHANGED = 2;
constexpr WORD CPSUICB_REASON_DLGPROC = 3;
constexpr WORD CPSUICB_REASON_UNDO_CHANGES = 4;
constexpr WORD CPSUICB_REASON_EXTPUSH = 5;
// On Ok the plug-in sees CPSUICB_REASON_KILLACTIVE first and then this one; Apply alone sends just
// this.
constexpr WORD CPSUICB_REASON_APPLYNOW = 6;
constexpr WORD CPSUICB_REASON_OPTITEM_SETFOCUS = 7;
constexpr WORD CPSUICB_REASON_ITEMS_REVERTED = 8;
constexpr WORD CPSUICB_REASON_ABOUT = 9;
// Sent once by DocumentSheet::Open, after the tree is filled and before the plug-in's pages are
// opened.
constexpr WORD CPSUICB_REASON_SETACTIVE = 10;
constexpr WORD CPSUICB_REASON_KILLACTIVE = 11;

// What the callback asks the property sheet to do.
constexpr LONG CPSUICB_ACTION_NONE = 0;
constexpr LONG CPSUICB_ACTION_OPTIF_CHANGED = 1;
constexpr LONG CPSUICB_ACTION_REINIT_ITEMS = 2;
constexpr LONG CPSUICB_ACTION_NO_APPLY_EXIT = 3;
constexpr LONG CPSUICB_ACTION_ITEMS_APPLIED = 4;

struct CPSUICBPARAM {
  WORD cbSize;
  WORD Reason;
  HWND hDlg;
  // The start of the whole tree, driver items first, and not of the plug-in's own items; those are
  // found through pOEMOptItems in the OEMCUIPPARAM passed alongside.
  POPTITEM pOptItem;
  WORD cOptItem;
  WORD Flags;
  // Points into the tree for a changed selection or check box, and is null when the sheet is
  // activated, applied or left, so a callback must look at Reason before using it.
  POPTITEM pCurItem;
  union {
    // The selection before the change, as pCurItem->Sel already holds the new one. For a changed
    // check box both are equal.
    LONG OldSel;
    LPWSTR pOldSel;
  };
  ULONG_PTR UserData;
  ULONG_PTR Result;
};
using PCPSUICBPARAM = CPSUICBPARAM*;

// ---- What Unidrv hands a UI plug-in ----

struct OEMUIOBJ {
  DWORD cbSize;
  PVOID pOEMUIProcs;
};
using POEMUIOBJ = OEMUIOBJ*;

// Declared ahead because the callback's type takes a pointer to the very block that stores the
// callback.
struct OEMCUIPPARAM;
using POEMCUIPPARAM = OEMCUIPPARAM*;
using OEMCUIPCALLBACK = LONG (*)(PCPSUICBPARAM pCallbackParam, POEMCUIPPARAM pOEMUIParam);

// CommonUIProp modes.
constexpr DWORD OEMCUIP_DOCPROP = 1;
constexpr DWORD OEMCUIP_PRNPROP = 2;

// The sheet keeps one such block and passes it to both CommonUIProp calls and to each callback, so
// what the plug-in stores in it during the first call is still there later.
struct OEMCUIPPARAM {
  DWORD cbSize;
  POEMUIOBJ poemuiobj;
  HANDLE hPrinter;
  PWSTR pPrinterName;
  HANDLE hModule;
  HANDLE hOEMHeap;
  // The live public DEVMODE of the sheet, brought in line with the driver's items before each
  // callback.
  PDEVMODEW pPublicDM;
  PVOID pOEMDM;
  DWORD dwFlags;
  POPTITEM pDrvOptItems;
  DWORD cDrvOptItems;
  // Null during the count and when the plug-in adds nothing; otherwise it points just past the
  // driver's items in the same array.
  POPTITEM pOEMOptItems;
  // Written by the plug-in in the first CommonUIProp call and read by the host to size the tree.
  DWORD cOEMOptItems;
  PVOID pOEMUserData;
  OEMCUIPCALLBACK OEMCUIPCallback;
};

// DocumentSheet::OpenPages fills this block by position, so moving or inserting a field here would
// put values into the wrong ones.
struct OEMUIPSPARAM {
  DWORD cbSize;
  POEMUIOBJ poemuiobj;
  HANDLE hPrinter;
  PWSTR pPrinterName;
  HANDLE hModule;
  HANDLE hOEMHeap;
  PDEVMODEW pPublicDM;
  PVOID pOEMDM;
  PVOID pOEMUserData;
  DWORD dwFlags;
  PVOID pOemEntry;
};
using POEMUIPSPARAM = OEMUIPSPARAM*;

// ---- Property-sheet pages ----

using PFNCOMPROPSHEET = LONG_PTR (*)(HANDLE hComPropSheet, UINT Function, LPARAM lParam1, LPARAM lParam2);

constexpr WORD PROPSHEETUI_INFO_VERSION = 0x0100;
constexpr WORD PROPSHEETUI_REASON_INIT = 0;
constexpr WORD PROPSHEETUI_REASON_GET_INFO_HEADER = 1;
constexpr WORD PROPSHEETUI_REASON_DESTROY = 2;
constexpr WORD PROPSHEETUI_REASON_SET_RESULT = 3;
constexpr WORD PROPSHEETUI_REASON_GET_ICON = 4;

constexpr UINT CPSFUNC_ADD_HPROPSHEETPAGE = 0;
constexpr UINT CPSFUNC_ADD_PROPSHEETPAGEW = 1;

// The plug-in adds its pages by calling pfnComPropSheet with hComPropSheet and one of the CPSFUNC
// codes; Reason tells which step of the sheet's life the call is for.
struct PROPSHEETUI_INFO {
  WORD cbSize;
  WORD Version;
  WORD Flags;
  WORD Reason;
  HANDLE hComPropSheet;
  PFNCOMPROPSHEET pfnComPropSheet;
  LPARAM lParamInit;
  ULONG_PTR UserData;
  ULONG_PTR Result;
};
using PPROPSHEETUI_INFO = PROPSHEETUI_INFO*;

struct PROPSHEETUI_INFO_HEADER {
  WORD cbSize;
  WORD Flags;
  LPWSTR pTitle;
  HWND hWndParent;
  HINSTANCE hInst;
  // Flags decides whether this is a loaded icon or the number of a resource.
  union {
    HICON hIcon;
    ULONG_PTR IconID;
  };
};
using PPROPSHEETUI_INFO_HEADER = PROPSHEETUI_INFO_HEADER*;

struct SETRESULT_INFO {
  WORD cbSize;
  WORD wReserved;
  HANDLE hSetResult;
  LRESULT Result;
};
using PSETRESULT_INFO = SETRESULT_INFO*;

// ---- The interfaces ----

// QueryColorProfile: the device's profile, kept as a file on disk.
constexpr ULONG QCP_DEVICEPROFILE = 0;
constexpr FLONG QCP_PROFILEDISK = 2;

// Left incomplete here, which is enough because the interface passes it by pointer.
struct DEVQUERYPRINT_INFO;
using PDEVQUERYPRINT_INFO = DEVQUERYPRINT_INFO*;

// The order of the methods is the order of the slots in the table that a compiled plug-in exposes.
// Moving, inserting or removing one would send calls to the wrong method, and a changed signature
// would break the call just as badly.
class IPrintOemUI : public IUnknown {
 public:
  virtual HRESULT STDMETHODCALLTYPE GetInfo(DWORD dwMode, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded) = 0;
  virtual HRESULT STDMETHODCALLTYPE DevMode(DWORD dwMode, POEMDMPARAM pOemDMParam) = 0;
  // The argument is a plain IUnknown; the plug-in asks it for IID_IPrintOemDriverUI to reach the
  // host's services.
  virtual HRESULT STDMETHODCALLTYPE PublishDriverInterface(IUnknown* pIUnknown) = 0;
  virtual HRESULT STDMETHODCALLTYPE CommonUIProp(DWORD dwMode, POEMCUIPPARAM pOemCUIPParam) = 0;
  // DocumentSheet uses this for the pages and takes a failure to mean there are none, whereas a
  // failing CommonUIProp stops the sheet from opening.
  virtual HRESULT STDMETHODCALLTYPE DocumentPropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) = 0;
  virtual HRESULT STDMETHODCALLTYPE DevicePropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) = 0;
  virtual HRESULT STDMETHODCALLTYPE DevQueryPrintEx(POEMUIOBJ poemuiobj, PDEVQUERYPRINT_INFO pDQPInfo,
                                                    PDEVMODEW pPublicDM, PVOID pOEMDM) = 0;
  virtual HRESULT STDMETHODCALLTYPE DeviceCapabilities(POEMUIOBJ poemuiobj, HANDLE hPrinter, PWSTR pDeviceName,
                                                       WORD wCapability, PVOID pOutput, PDEVMODEW pPublicDM,
                                                       PVOID pOEMDM, DWORD dwOld, DWORD* dwResult) = 0;
  virtual HRESULT STDMETHODCALLTYPE UpgradePrinter(DWORD dwLevel, PBYTE pDriverUpgradeInfo) = 0;
  virtual HRESULT STDMETHODCALLTYPE PrinterEvent(PWSTR pPrinterName, INT iDriverEvent, DWORD dwFlags,
                                                 LPARAM lParam) = 0;
  virtual HRESULT STDMETHODCALLTYPE DriverEvent(DWORD dwDriverEvent, DWORD dwLevel, LPBYTE pDriverInfo,
                                                LPARAM lParam) = 0;
  virtual HRESULT STDMETHODCALLTYPE QueryColorProfile(HANDLE hPrinter, POEMUIOBJ poemuiobj, PDEVMODEW pPublicDM,
                                                      PVOID pOEMDM, ULONG ulQueryMode, VOID* pvProfileData,
                                                      ULONG* pcbProfileData, FLONG* pflProfileData) = 0;
  virtual HRESULT STDMETHODCALLTYPE FontInstallerDlgProc(HWND hWnd, UINT usMsg, WPARAM wParam, LPARAM lParam) = 0;
  virtual HRESULT STDMETHODCALLTYPE UpdateExternalFonts(HANDLE hPrinter, HANDLE hHeap, PWSTR pwstrCartridges) = 0;

 protected:
  // Protected, so deleting through the interface does not compile and lifetime stays with AddRef
  // and Release. It is not virtual, because a virtual destructor would add entries to the method
  // table.
  ~IPrintOemUI() = default;
};

// The host's driver services for a UI plug-in.
class IPrintOemDriverUI : public IUnknown {
 public:
  // As in IPrintOemUI, the order of these methods is part of the binary contract, here with
  // plug-ins as the callers.
  virtual HRESULT STDMETHODCALLTYPE DrvGetDriverSetting(PVOID pci, PCSTR Feature, PVOID pOutput, DWORD cbSize,
                                                        PDWORD pcbNeeded, PDWORD pdwOptionsReturned) = 0;
  virtual HRESULT STDMETHODCALLTYPE DrvUpgradeRegistrySetting(HANDLE hPrinter, PCSTR pFeature, PCSTR pOption) = 0;
  virtual HRESULT STDMETHODCALLTYPE DrvUpdateUISetting(PVOID pci, PVOID pOptItem, DWORD dwPreviousSelection,
                                                       DWORD dwMode) = 0;

 protected:
  ~IPrintOemDriverUI() = default;
};
