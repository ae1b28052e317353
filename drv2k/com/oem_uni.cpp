/*
 * Answers Unidrv's calls on the plug-in's COM object. Most methods are thin: they run their body
 * inside GuardedMethod, pass the work to the OEM functions or to the shared DevMode routine, and
 * turn the outcome into an HRESULT. Optional methods left to Unidrv share one E_NOTIMPL answer.
 * The object's main state besides its reference count is Unidrv's helper interface, taken in
 * PublishDriverInterface and given back in DisableDriver or, at the latest, in the destructor.
 */
#include "drv2k/com/oem_uni.h"

#include <cassert>
#include <cstring>

#include "common/com_server.h"
#include "common/debug_output.h"
#include "common/hook_guard.h"
#include "drv2k/com/devmode_requests.h"
#include "drv2k/com/enable.h"
#include "platform/win/errors.h"

namespace {

// The private DEVMODE signature doubles as the plug-in's signature.
constexpr DWORD kOemSignature = 0x4D534654;  // 'MSFT'
constexpr DWORD kOemVersion = 1;
// Reported as the needed size for publisher information, though no such data is ever copied out.
constexpr DWORD kPublisherInfoSize = 8;

// Methods the host may call; PublishDriverInterface and GetImplementedMethod
// are not among them.
constexpr const char* kImplementedMethods[] = {
    "CommandCallback",    "Compression",      "DevMode",         "DisableDriver",   "DisablePDEV",
    "DownloadCharGlyph",  "DownloadFontHeader", "DriverDMS",     "EnableDriver",    "EnablePDEV",
    "FilterGraphics",     "GetInfo",          "HalftonePattern", "ImageProcessing", "MemoryUsage",
    "OutputCharStr",      "ResetPDEV",        "SendFontCmd",     "TextOutAsBitmap", "TTDownloadMethod",
    "TTYGetInfo",
};

// The answer of the optional methods this plug-in leaves to Unidrv.
HRESULT NotImplemented(LPCWSTR traceLine) {
  return GuardedMethod([&] {
    DBGMSG(DBG_VERBOSE, traceLine);
    return E_NOTIMPL;
  });
}

}  // namespace

IOemUni::IOemUni() { InterlockedIncrement(&g_cComponents); }

IOemUni::~IOemUni() {
  // Covers an object that goes away without DisableDriver having been called; after that call this
  // finds nothing left to release.
  ReleaseDriverInterface();
  assert(0 == m_cRef);
  InterlockedDecrement(&g_cComponents);
}

void IOemUni::ReleaseDriverInterface() {
  if (m_pOEMHelp != nullptr) {
    m_pOEMHelp->Release();
    // Clearing the pointer makes a second call harmless and lets PublishDriverInterface take a new
    // interface later.
    m_pOEMHelp = nullptr;
  }
}

HRESULT IOemUni::QueryInterface(REFIID riid, void** ppv) {
  return GuardedMethod([&] {
    if (ppv == nullptr) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown)) {
      DBGMSG(DBG_VERBOSE, DLLTEXT("IOemUni::QueryInterface IUnknown.\r\n"));
    } else if (IsEqualIID(riid, IID_IPrintOemUni)) {
      DBGMSG(DBG_VERBOSE, DLLTEXT("IOemUni::QueryInterface IPrintOemUni.\r\n"));
    } else {
      return RefuseInterface(riid, ppv, DLLTEXT("IOemUni::QueryInterface %s not supported.\r\n"));
    }
    // Both accepted interfaces end here and receive the same pointer, as COM identity asks for
    // IUnknown. The reference is taken before the pointer is handed out.
    AddRef();
    *ppv = static_cast<IPrintOemUni*>(this);
    return S_OK;
  });
}

ULONG IOemUni::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_cRef)); }

ULONG IOemUni::Release() { return ReleaseReference(this, &m_cRef); }

HRESULT IOemUni::GetInfo(DWORD dwMode, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded) {
  return GuardedMethod([&] {
    // An unknown mode is refused in the same way as a missing size pointer, before anything is
    // written.
    if (pcbNeeded == nullptr ||
        (dwMode != OEMGI_GETSIGNATURE && dwMode != OEMGI_GETVERSION && dwMode != OEMGI_GETPUBLISHERINFO)) {
      DBGMSG(DBG_WARNING, DLLTEXT("IOemUni::GetInfo() exit pcbNeeded is NULL! ERROR_INVALID_PARAMETER.\r\n"));
      SetLastError(ERROR_INVALID_PARAMETER);
      return E_FAIL;
    }
    // Only the size, 8, is answered. The buffer is left alone and the call fails however large it
    // is.
    if (dwMode == OEMGI_GETPUBLISHERINFO) {
      *pcbNeeded = kPublisherInfoSize;
      return E_FAIL;
    }

    *pcbNeeded = sizeof(DWORD);
    // The needed size is already stored at this point, so a caller can ask with a null buffer,
    // read 4 and call again. A cbSize of 2 also ends here, with nothing copied.
    if (pBuffer == nullptr || cbSize < sizeof(DWORD)) {
      DBGMSG(DBG_VERBOSE, DLLTEXT("IOemUni::GetInfo() exit insufficient buffer!\r\n"));
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return E_FAIL;
    }
    DWORD value = dwMode == OEMGI_GETSIGNATURE ? kOemSignature : kOemVersion;
    // Copying bytes makes no demand on the alignment of the caller's buffer.
    std::memcpy(pBuffer, &value, sizeof value);
    return S_OK;
  });
}

HRESULT IOemUni::DevMode(DWORD dwMode, POEMDMPARAM pOemDMParam) {
  // The leading :: is needed: a plain DevMode would find this two-parameter method instead of the
  // shared routine.
  return GuardedMethod([&] { return ::DevMode(kRenderDevMode, dwMode, pOemDMParam); });
}

HRESULT IOemUni::EnableDriver(DWORD DriverVersion, DWORD cbSize, PDRVENABLEDATA pded) {
  return GuardedMethod([&] {
    OEMEnableDriver(DriverVersion, cbSize, pded);
    return S_OK;
  });
}

HRESULT IOemUni::DisableDriver() {
  return GuardedMethod([&] {
    OEMDisableDriver();
    // Comes after OEMDisableDriver, so the helper interface is still held while the driver shuts
    // down.
    ReleaseDriverInterface();
    return S_OK;
  });
}

HRESULT IOemUni::EnablePDEV(PDEVOBJ pdevobj, PWSTR pPrinterName, ULONG cPatterns, HSURF* phsurfPatterns,
                            ULONG cjGdiInfo, GDIINFO* pGdiInfo, ULONG cjDevInfo, DEVINFO* pDevInfo,
                            DRVENABLEDATA* pded, PDEVOEM* pDevOem) {
  return GuardedMethod([&] {
    PDEVOEM record = OEMEnablePDEV(pdevobj, pPrinterName, cPatterns, phsurfPatterns, cjGdiInfo, pGdiInfo, cjDevInfo,
                                   pDevInfo, pded);
    // The caller's pointer is written on failure too, and is then null, so it does not keep a
    // stale record.
    if (pDevOem != nullptr) *pDevOem = record;
    return record != nullptr ? S_OK : E_FAIL;
  });
}

HRESULT IOemUni::DisablePDEV(PDEVOBJ pdevobj) {
  return GuardedMethod([&] {
    OEMDisablePDEV(pdevobj);
    return S_OK;
  });
}

HRESULT IOemUni::ResetPDEV(PDEVOBJ pdevobjOld, PDEVOBJ pdevobjNew) {
  // Turns the BOOL answer into an HRESULT; a plain return of TRUE would be the value 1, which is
  // S_FALSE.
  return GuardedMethod([&] { return OEMResetPDEV(pdevobjOld, pdevobjNew) ? S_OK : E_FAIL; });
}

HRESULT IOemUni::PublishDriverInterface(IUnknown* pIUnknown) {
  return GuardedMethod([&] {
    // The first interface is kept. Later calls succeed without looking at their argument, so even
    // a null pointer gets S_OK once one is held.
    if (m_pOEMHelp != nullptr) return S_OK;
    if (pIUnknown == nullptr) return E_FAIL;

    void* help = nullptr;
    // A successful QueryInterface hands over a reference, which m_pOEMHelp then owns until
    // ReleaseDriverInterface. A success that yields no pointer counts as a failure.
    if (FAILED(pIUnknown->QueryInterface(IID_IPrintOemDriverUni, &help)) || help == nullptr) {
      m_pOEMHelp = nullptr;
      return E_FAIL;
    }
    m_pOEMHelp = static_cast<IPrintOemDriverUni*>(help);
    return S_OK;
  });
}

HRESULT IOemUni::GetImplementedMethod(PSTR pMethodName) {
  return GuardedMethod([&] {
    if (pMethodName == nullptr) return S_FALSE;
    for (const char* name : kImplementedMethods) {
      // The match is exact and case-sensitive. A listed name means only that the method may be
      // called: "Compression" gets S_OK here, while Compression() itself answers E_NOTIMPL.
      if (std::strcmp(name, pMethodName) == 0) return S_OK;
    }
    // S_FALSE is a success code, so a caller must compare with S_OK; the FAILED macro would not
    // notice a method that is not listed.
    return S_FALSE;
  });
}

HRESULT IOemUni::DriverDMS(PVOID, PVOID, DWORD, PDWORD) {
  return NotImplemented(DLLTEXT("IOemUni::DriverDMS() entry.\r\n"));
}

HRESULT IOemUni::CommandCallback(PDEVOBJ, DWORD, DWORD, PDWORD, INT* piResult) {
  return GuardedMethod([&] {
    // No command is handled; each callback reports success with a result of 0.
    if (piResult != nullptr) *piResult = 0;
    return S_OK;
  });
}

HRESULT IOemUni::ImageProcessing(PDEVOBJ, PBYTE, PBITMAPINFOHEADER, PBYTE, DWORD, PIPPARAMS, PBYTE*) { return S_OK; }

// The page data reaches the printer through the page hooks only; Unidrv's own
// raster output is dropped here.
HRESULT IOemUni::FilterGraphics(PDEVOBJ, PBYTE, DWORD) {
  return GuardedMethod([&] {
    DBGMSG(DBG_VERBOSE, DLLTEXT("IOemUni::FilterGraphis() entry.\r\n"));
    // Success without passing the bytes on is what discards them.
    return S_OK;
  });
}

HRESULT IOemUni::Compression(PDEVOBJ, PBYTE, PBYTE, DWORD, DWORD, INT*) {
  return NotImplemented(DLLTEXT("IOemUni::Compression() entry.\r\n"));
}

HRESULT IOemUni::HalftonePattern(PDEVOBJ, PBYTE, DWORD, DWORD, DWORD, DWORD, PBYTE, DWORD) {
  return NotImplemented(DLLTEXT("IOemUni::HalftonePattern() entry.\r\n"));
}

HRESULT IOemUni::MemoryUsage(PDEVOBJ, POEMMEMORYUSAGE) {
  return NotImplemented(DLLTEXT("IOemUni::MemoryUsage() entry.\r\n"));
}

HRESULT IOemUni::TTYGetInfo(PDEVOBJ, DWORD, PVOID, DWORD, DWORD*) {
  return NotImplemented(DLLTEXT("IOemUni::TTYGetInfo() entry.\r\n"));
}

HRESULT IOemUni::DownloadFontHeader(PDEVOBJ, PUNIFONTOBJ, DWORD*) {
  return NotImplemented(DLLTEXT("IOemUni::DownloadFontHeader() entry.\r\n"));
}

HRESULT IOemUni::DownloadCharGlyph(PDEVOBJ, PUNIFONTOBJ, HGLYPH, PDWORD, DWORD*) {
  return NotImplemented(DLLTEXT("IOemUni::DownloadCharGlyph() entry.\r\n"));
}

HRESULT IOemUni::TTDownloadMethod(PDEVOBJ, PUNIFONTOBJ, DWORD*) {
  return NotImplemented(DLLTEXT("IOemUni::TTDownloadMethod() entry.\r\n"));
}

HRESULT IOemUni::OutputCharStr(PDEVOBJ, PUNIFONTOBJ, DWORD, DWORD, PVOID) {
  return NotImplemented(DLLTEXT("IOemUni::OutputCharStr() entry.\r\n"));
}

HRESULT IOemUni::SendFontCmd(PDEVOBJ, PUNIFONTOBJ, PFINVOCATION) {
  return NotImplemented(DLLTEXT("IOemUni::SendFontCmd() entry.\r\n"));
}

HRESULT IOemUni::TextOutAsBitmap(SURFOBJ*, STROBJ*, FONTOBJ*, CLIPOBJ*, RECTL*, RECTL*, BRUSHOBJ*, BRUSHOBJ*, POINTL*,
                                 MIX) {
  return NotImplemented(DLLTEXT("IOemUni::TextOutAsBitmap() entry.\r\n"));
}
