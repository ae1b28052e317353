// The interfaces between Unidrv and an OEM rendering plug-in: the plug-in's
// object (IPrintOemUni and its bases) and the driver services the host
// publishes to it (IPrintOemDriverUni).
#pragma once

#include "platform/unidrv/ddi.h"
#include "platform/unidrv/oem_dmparam.h"
#include "platform/win/com.h"
#include "platform/win/types.h"

// Differs from the id below only in the last digit of its first field, F0 against F1.
// RenderPluginHost::Load asks the plug-in's class factory for exactly this id, so a changed digit
// makes every load fail at CreateInstance.
inline constexpr IID IID_IPrintOemUni = {0xD67EBBF0, 0x78BF, 0x11D1, {0x94, 0x80, 0x00, 0xA0, 0xC9, 0x06, 0x40, 0xB8}};
// HostDriverServices::QueryInterface answers to this id and to IUnknown, and refuses other ids
// with E_NOINTERFACE.
inline constexpr IID IID_IPrintOemDriverUni = {
    0xD67EBBF1, 0x78BF, 0x11D1, {0x94, 0x80, 0x00, 0xA0, 0xC9, 0x06, 0x40, 0xB8}};

using PDEVOEM = PVOID;  // the plug-in's per-device record, opaque to the host

// Named but not defined here, because the interfaces pass it by pointer alone. Code that reads its
// fields needs the full definition from elsewhere.
struct BITMAPINFOHEADER;
using PBITMAPINFOHEADER = BITMAPINFOHEADER*;
struct DEVINFO;
struct UNIFONTOBJ;
using PUNIFONTOBJ = UNIFONTOBJ*;
struct FINVOCATION;
using PFINVOCATION = FINVOCATION*;

// Crosses into the plug-in by pointer through ImageProcessing, so the order and width of the
// fields are part of the binary contract and can't be changed on one side alone.
struct IPPARAMS {
  DWORD dwSize;
  POINT ptOffset;
  PSTR pHalftoneOption;
  BOOL bBanding;
  BOOL bBlankBand;
};
using PIPPARAMS = IPPARAMS*;

// Shared by pointer through MemoryUsage, with the same fixed layout rule as IPPARAMS.
struct OEMMEMORYUSAGE {
  DWORD dwFixedMemoryUsage;
  DWORD dwPercentMemoryUsage;
  DWORD dwMaxBandSize;
};
using POEMMEMORYUSAGE = OEMMEMORYUSAGE*;

// Plug-ins are called by table slot, not by name. IUnknown takes slots 0 to 2, so GetInfo is slot
// 3 and DevMode slot 4. Reordering, inserting or removing a virtual method here moves every slot
// after it and breaks plug-ins already built.
class IPrintOemCommon : public IUnknown {
 public:
  virtual HRESULT STDMETHODCALLTYPE GetInfo(DWORD dwMode, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded) = 0;
  // PluginPrivateDevmode calls this with OEMDM_SIZE, then OEMDM_DEFAULT, then OEMDM_MERGE if there
  // are stored settings, reusing one parameter block throughout.
  virtual HRESULT STDMETHODCALLTYPE DevMode(DWORD dwMode, POEMDMPARAM pOemDMParam) = 0;

 protected:
  // Protected, so that deleting through an interface pointer doesn't compile and lifetime stays
  // with Release. It isn't virtual because a virtual destructor would take up table slots.
  ~IPrintOemCommon() = default;
};

// Continues the table at slot 5. The calls nest: EnableDriver comes before EnablePDEV, and
// PrintJob's destructor calls DisablePDEV before DisableDriver.
class IPrintOemEngine : public IPrintOemCommon {
 public:
  // The table at pded is where PrintJob looks for the plug-in's hooks before it turns to Unidrv's
  // own functions.
  virtual HRESULT STDMETHODCALLTYPE EnableDriver(DWORD DriverVersion, DWORD cbSize, PDRVENABLEDATA pded) = 0;
  virtual HRESULT STDMETHODCALLTYPE DisableDriver() = 0;
  // PrintJob passes no patterns and no DEVINFO: both counts are 0 and both pointers null, so an
  // implementation must not write through them. Success with *pDevOem left null is treated as a
  // failure.
  virtual HRESULT STDMETHODCALLTYPE EnablePDEV(PDEVOBJ pdevobj, PWSTR pPrinterName, ULONG cPatterns,
                                               HSURF* phsurfPatterns, ULONG cjGdiInfo, GDIINFO* pGdiInfo,
                                               ULONG cjDevInfo, DEVINFO* pDevInfo, DRVENABLEDATA* pded,
                                               PDEVOEM* pDevOem) = 0;
  virtual HRESULT STDMETHODCALLTYPE DisablePDEV(PDEVOBJ pdevobj) = 0;
  virtual HRESULT STDMETHODCALLTYPE ResetPDEV(PDEVOBJ pdevobjOld, PDEVOBJ pdevobjNew) = 0;

 protected:
  ~IPrintOemEngine() = default;
};

// Starts at slot 10, after the three IUnknown, two common and five engine methods, and ends with
// TextOutAsBitmap at slot 25.
class IPrintOemUni : public IPrintOemEngine {
 public:
  // RenderPluginHost::Start calls this before it asks about any method, and a failure here ends
  // the start.
  virtual HRESULT STDMETHODCALLTYPE PublishDriverInterface(IUnknown* pIUnknown) = 0;
  // The host takes S_OK alone as yes. S_FALSE means no, although it is a success code.
  virtual HRESULT STDMETHODCALLTYPE GetImplementedMethod(PSTR pMethodName) = 0;
  virtual HRESULT STDMETHODCALLTYPE DriverDMS(PVOID pDevObj, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded) = 0;
  virtual HRESULT STDMETHODCALLTYPE CommandCallback(PDEVOBJ pdevobj, DWORD dwCallbackID, DWORD dwCount,
                                                    PDWORD pdwParams, INT* piResult) = 0;
  virtual HRESULT STDMETHODCALLTYPE ImageProcessing(PDEVOBJ pdevobj, PBYTE pSrcBitmap,
                                                    PBITMAPINFOHEADER pBitmapInfoHeader, PBYTE pColorTable,
                                                    DWORD dwCallbackID, PIPPARAMS pIPParams, PBYTE* ppbResult) = 0;
  virtual HRESULT STDMETHODCALLTYPE FilterGraphics(PDEVOBJ pdevobj, PBYTE pBuf, DWORD dwLen) = 0;
  virtual HRESULT STDMETHODCALLTYPE Compression(PDEVOBJ pdevobj, PBYTE pInBuf, PBYTE pOutBuf, DWORD dwInLen,
                                                DWORD dwOutLen, INT* piResult) = 0;
  virtual HRESULT STDMETHODCALLTYPE HalftonePattern(PDEVOBJ pdevobj, PBYTE pHTPattern, DWORD dwHTPatternX,
                                                    DWORD dwHTPatternY, DWORD dwHTNumPatterns, DWORD dwCallbackID,
                                                    PBYTE pResource, DWORD dwResourceSize) = 0;
  virtual HRESULT STDMETHODCALLTYPE MemoryUsage(PDEVOBJ pdevobj, POEMMEMORYUSAGE pMemoryUsage) = 0;
  virtual HRESULT STDMETHODCALLTYPE TTYGetInfo(PDEVOBJ pdevobj, DWORD dwInfoIndex, PVOID pOutputBuf, DWORD dwSize,
                                               DWORD* pcbcNeeded) = 0;
  virtual HRESULT STDMETHODCALLTYPE DownloadFontHeader(PDEVOBJ pdevobj, PUNIFONTOBJ pUFObj, DWORD* pdwResult) = 0;
  virtual HRESULT STDMETHODCALLTYPE DownloadCharGlyph(PDEVOBJ pdevobj, PUNIFONTOBJ pUFObj, HGLYPH hGlyph,
                                                      PDWORD pdwWidth, DWORD* pdwResult) = 0;
  virtual HRESULT STDMETHODCALLTYPE TTDownloadMethod(PDEVOBJ pdevobj, PUNIFONTOBJ pUFObj, DWORD* pdwResult) = 0;
  virtual HRESULT STDMETHODCALLTYPE OutputCharStr(PDEVOBJ pdevobj, PUNIFONTOBJ pUFObj, DWORD dwType, DWORD dwCount,
                                                  PVOID pGlyph) = 0;
  virtual HRESULT STDMETHODCALLTYPE SendFontCmd(PDEVOBJ pdevobj, PUNIFONTOBJ pUFObj, PFINVOCATION pFInv) = 0;
  virtual HRESULT STDMETHODCALLTYPE TextOutAsBitmap(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco,
                                                    RECTL* prclExtra, RECTL* prclOpaque, BRUSHOBJ* pboFore,
                                                    BRUSHOBJ* pboOpaque, POINTL* pptlOrg, MIX mix) = 0;

 protected:
  ~IPrintOemUni() = default;
};

// The host's driver services, published to the plug-in.
class IPrintOemDriverUni : public IUnknown {
 public:
  virtual HRESULT STDMETHODCALLTYPE DrvGetDriverSetting(PVOID pdriverobj, PCSTR Feature, PVOID pOutput, DWORD cbSize,
                                                        PDWORD pcbNeeded, PDWORD pdwOptionsReturned) = 0;
  // The host's version fails on a short write but still stores the count in *pdwResult, so a
  // caller can tell how much was taken.
  virtual HRESULT STDMETHODCALLTYPE DrvWriteSpoolBuf(PDEVOBJ pdevobj, PVOID pBuffer, DWORD cbSize,
                                                     DWORD* pdwResult) = 0;
  virtual HRESULT STDMETHODCALLTYPE DrvXMoveTo(PDEVOBJ pdevobj, INT x, DWORD dwFlags, INT* piResult) = 0;
  virtual HRESULT STDMETHODCALLTYPE DrvYMoveTo(PDEVOBJ pdevobj, INT y, DWORD dwFlags, INT* piResult) = 0;
  virtual HRESULT STDMETHODCALLTYPE DrvGetStandardVariable(PDEVOBJ pdevobj, DWORD dwIndex, PVOID pBuffer,
                                                           DWORD cbSize, PDWORD pcbNeeded) = 0;
  virtual HRESULT STDMETHODCALLTYPE DrvGetGPDData(PDEVOBJ pdevobj, DWORD dwType, PVOID pInputData, PVOID pBuffer,
                                                  DWORD cbSize, PDWORD pcbNeeded) = 0;
  virtual HRESULT STDMETHODCALLTYPE DrvUniTextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco,
                                                  RECTL* prclExtra, RECTL* prclOpaque, BRUSHOBJ* pboFore,
                                                  BRUSHOBJ* pboOpaque, POINTL* pptlBrushOrg, MIX mix) = 0;
  virtual HRESULT STDMETHODCALLTYPE DrvWriteAbortBuf(PDEVOBJ pdevobj, PVOID pBuffer, DWORD cbSize, DWORD dwWait) = 0;

 protected:
  // The host's Release frees nothing, and this keeps a plug-in from deleting the services through
  // the pointer it was given.
  ~IPrintOemDriverUni() = default;
};
