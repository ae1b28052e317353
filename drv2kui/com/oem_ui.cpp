/*
 * Gives Unidrv's user interface its COM object for this plug-in. Most working methods run their
 * body inside GuardedMethod and pass the request to a free function, while GetInfo and
 * QueryColorProfile build their answers here. The object counts itself in g_cComponents from
 * constructor to destructor, and the helper interface taken in PublishDriverInterface is held for
 * the same lifetime.
 */
#include "drv2kui/com/oem_ui.h"

#include "drv2kui/pages/property_sheets.h"

#include <cassert>
#include <cstring>

#include "common/com_server.h"
#include "common/debug_output.h"
#include "common/hook_guard.h"
#include "common/oemdev.h"
#include "drv2kui/devmode/ui_devmode.h"
#include "drv2kui/options/doc_options.h"
#include "platform/win/errors.h"

namespace {

constexpr char16_t kColorProfile[] = u"OEMPROFILE.icm";
// The profile name's buffer: 16 wide characters, whatever the name's length.
constexpr ULONG kColorProfileBytes = 32;

}  // namespace

// The reference count starts at 1, so whoever creates the object owns the first reference and must
// release it.
IOemUI::IOemUI() { InterlockedIncrement(&g_cComponents); }

IOemUI::~IOemUI() {
  // Gives back the reference that QueryInterface handed over in PublishDriverInterface.
  if (m_pOEMHelp != nullptr) m_pOEMHelp->Release();
  assert(0 == m_cRef);
  InterlockedDecrement(&g_cComponents);
}

HRESULT IOemUI::QueryInterface(REFIID riid, void** ppv) {
  return GuardedMethod([&] {
    if (ppv == nullptr) return E_POINTER;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IPrintOemUI))
      return RefuseInterface(riid, ppv, UITEXT("IOemUI::QueryInterface %s not supported.\r\n"));
    // The caller receives a counted pointer, as COM requires, and must release it.
    AddRef();
    *ppv = static_cast<IPrintOemUI*>(this);
    return S_OK;
  });
}

ULONG IOemUI::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_cRef)); }

ULONG IOemUI::Release() { return ReleaseReference(this, &m_cRef); }

HRESULT IOemUI::GetInfo(DWORD dwMode, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded) {
  return GuardedMethod([&] {
    // The mode is checked before anything is written, so an unknown mode leaves *pcbNeeded
    // untouched.
    if (pcbNeeded == nullptr ||
        (dwMode != OEMGI_GETSIGNATURE && dwMode != OEMGI_GETVERSION && dwMode != OEMGI_GETPUBLISHERINFO)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return E_FAIL;
    }
    *pcbNeeded = sizeof(DWORD);
    // The needed size is already set here, so a caller can pass a null buffer to learn that 4
    // bytes are wanted.
    if (pBuffer == nullptr || cbSize < sizeof(DWORD)) {
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return E_FAIL;
    }
    // This mode passes the size test first: a short buffer gets ERROR_INSUFFICIENT_BUFFER, a large
    // enough one ERROR_NOT_SUPPORTED with the needed size back at 0.
    if (dwMode == OEMGI_GETPUBLISHERINFO) {
      DBGMSG(DBG_WARNING, UITEXT("IOemUI::GetInfo() exit mode not supported.\r\r\n"));
      *pcbNeeded = 0;
      SetLastError(ERROR_NOT_SUPPORTED);
      return E_FAIL;
    }
    const DWORD value = dwMode == OEMGI_GETSIGNATURE ? OEM_SIGNATURE : OEM_VERSION;
    // A byte copy puts no alignment demand on the caller's buffer.
    std::memcpy(pBuffer, &value, sizeof value);
    return S_OK;
  });
}

HRESULT IOemUI::DevMode(DWORD dwMode, POEMDMPARAM pOemDMParam) {
  return GuardedMethod([&] { return ::DevMode(kUiDevMode, dwMode, pOemDMParam); });
}

HRESULT IOemUI::PublishDriverInterface(IUnknown* pIUnknown) {
  return GuardedMethod([&] {
    // The first helper is kept; later calls succeed without looking at their argument.
    if (m_pOEMHelp != nullptr) return S_OK;
    void* help = nullptr;
    // On success the query has already added the reference this object keeps. After a failure the
    // member stays null, so a later call can try again.
    if (pIUnknown == nullptr || FAILED(pIUnknown->QueryInterface(IID_IPrintOemDriverUI, &help)) || help == nullptr) {
      m_pOEMHelp = nullptr;
      return E_FAIL;
    }
    m_pOEMHelp = static_cast<IPrintOemDriverUI*>(help);
    return S_OK;
  });
}

HRESULT IOemUI::CommonUIProp(DWORD dwMode, POEMCUIPPARAM pOemCUIPParam) {
  return GuardedMethod([&] { return hrOEMPropertyPage(dwMode, pOemCUIPParam); });
}

// The plug-in's own pages come with the pages' work; until then the sheets
// show Unidrv's items only.
HRESULT IOemUI::DocumentPropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) {
  return GuardedMethod([&] { return hrOEMDocumentPropertySheets(pPSUIInfo, lParam); });
}
HRESULT IOemUI::DevicePropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) {
  return GuardedMethod([&] { return hrOEMDevicePropertySheets(pPSUIInfo, lParam); });
}

HRESULT IOemUI::DevQueryPrintEx(POEMUIOBJ, PDEVQUERYPRINT_INFO, PDEVMODEW, PVOID) { return E_NOTIMPL; }
HRESULT IOemUI::DeviceCapabilities(POEMUIOBJ, HANDLE, PWSTR, WORD, PVOID, PDEVMODEW, PVOID, DWORD, DWORD*) {
  return GuardedMethod([&] { return E_NOTIMPL; });
}
HRESULT IOemUI::UpgradePrinter(DWORD, PBYTE) { return E_NOTIMPL; }
HRESULT IOemUI::PrinterEvent(PWSTR, INT, DWORD, LPARAM) { return E_NOTIMPL; }
HRESULT IOemUI::DriverEvent(DWORD, DWORD, LPBYTE, LPARAM) { return E_NOTIMPL; }

HRESULT IOemUI::QueryColorProfile(HANDLE, POEMUIOBJ, PDEVMODEW, PVOID, ULONG ulQueryMode, VOID* pvProfileData,
                                  ULONG* pcbProfileData, FLONG* pflProfileData) {
  return GuardedMethod([&] {
    if (ulQueryMode != QCP_DEVICEPROFILE || pcbProfileData == nullptr) return E_FAIL;
    // A null or short buffer is answered with the size to allocate, so the host can ask twice:
    // first for the size, then for the name.
    if (pvProfileData == nullptr || *pcbProfileData < kColorProfileBytes) {
      *pcbProfileData = kColorProfileBytes;
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return E_FAIL;
    }
    std::memset(pvProfileData, 0, kColorProfileBytes);
    // The name takes 15 units with its terminator, 30 bytes, and fits the 32 cleared above. A name
    // of more than 15 characters would need a larger kColorProfileBytes.
    std::memcpy(pvProfileData, kColorProfile, sizeof kColorProfile);
    *pcbProfileData = kColorProfileBytes;
    // The flag tells the host that the buffer holds a profile's file name and not the profile's
    // data. The pointer is optional.
    if (pflProfileData != nullptr) *pflProfileData = QCP_PROFILEDISK;
    return S_OK;
  });
}

HRESULT IOemUI::FontInstallerDlgProc(HWND, UINT, WPARAM, LPARAM) { return E_NOTIMPL; }
HRESULT IOemUI::UpdateExternalFonts(HANDLE, HANDLE, PWSTR) { return E_NOTIMPL; }
