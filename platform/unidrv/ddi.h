// Records of the printer graphics DDI that Unidrv and its rendering plug-ins
// exchange: surfaces, the device object with Unidrv's service table, the
// driver's function table and the device capabilities. These are in-memory
// records of the platform (the host hands pointers to them), so they are
// plain structs in the platform's field order.
#pragma once

#include "platform/gdi/devmode.h"
#include "platform/win/types.h"

// Handles the engine and the driver give each other; never looked into.
struct DHSURF__;
using DHSURF = DHSURF__*;
// Each handle type points to its own incomplete struct, so the compiler rejects one kind of handle
// where another is expected.
struct HSURF__;
using HSURF = HSURF__*;
struct DHPDEV__;
using DHPDEV = DHPDEV__*;
struct HDEV__;
using HDEV = HDEV__*;

using FLONG = ULONG;
using MIX = ULONG;
using ROP4 = ULONG;
using HGLYPH = ULONG;
using LDECI4 = LONG;
using FIX = LONG;

// Pixel formats of a surface (SURFOBJ::iBitmapFormat).
constexpr ULONG BMF_1BPP = 1;
// The formats are codes, not bit counts: 4 bits per pixel is 2 and 24 bits is 5. Size calculations
// must translate them first.
constexpr ULONG BMF_4BPP = 2;
constexpr ULONG BMF_8BPP = 3;
constexpr ULONG BMF_16BPP = 4;
constexpr ULONG BMF_24BPP = 5;
constexpr ULONG BMF_32BPP = 6;

// Surface types (SURFOBJ::iType).
constexpr USHORT STYPE_BITMAP = 0;
// A surface the driver manages itself; its pixels are not reached through the bits pointers as a
// bitmap's are.
constexpr USHORT STYPE_DEVICE = 1;
// The codes skip 2, so compare a type for equality and not by range.
constexpr USHORT STYPE_DEVBITMAP = 3;

// SURFOBJ::fjBitmap flags.
constexpr USHORT BMF_TOPDOWN = 0x0001;

// The engine and the driver both read this record by offset, so the order and width of the fields
// must stay as they are.
struct SURFOBJ {
  // The driver's own handle to the surface, while hsurf is the engine's.
  DHSURF dhsurf;
  HSURF hsurf;
  DHPDEV dhpdev;  // the device object (PDEVOBJ) for a plug-in's surfaces
  HDEV hdev;
  SIZEL sizlBitmap;
  // Size in bytes of the buffer at pvBits, row padding included.
  ULONG cjBits;
  PVOID pvBits;
  // Address of the topmost row. In a bottom-up bitmap that is the last row in memory, so it
  // differs from pvBits.
  PVOID pvScan0;
  // Signed distance in bytes from one row to the next one down, so row y starts at pvScan0 + y *
  // lDelta. A 24-bit bitmap 5 pixels wide has 15 bytes of pixels padded to 16: the step is 16 when
  // top-down and -16 when bottom-up.
  LONG lDelta;
  // Changes as the surface's content changes, so a cached copy can be recognised as stale; 0 marks
  // a surface that should not be cached.
  ULONG iUniq;
  ULONG iBitmapFormat;
  USHORT iType;
  // A set of flags: test BMF_TOPDOWN with a bit mask, not by equality.
  USHORT fjBitmap;
};

// Drawing records the hooks only pass on; the plug-in never looks inside.
struct BRUSHOBJ {
  // A colour index for a solid brush; 0xFFFFFFFF says the brush is a pattern and has to be
  // realized first.
  ULONG iSolidColor;
  // The driver's realized form of the brush, as DrvRealizeBrush prepares it.
  PVOID pvRbrush;
  FLONG flColorType;
};
// Declared but not defined, so hooks can pass pointers to these records on but cannot read or copy
// them.
struct CLIPOBJ;
struct XLATEOBJ;
struct PATHOBJ;
struct STROBJ;
struct FONTOBJ;
struct XFORMOBJ;
struct LINEATTRS;
struct COLORADJUSTMENT;
struct BLENDOBJ;
struct TRIVERTEX;
struct GLYPHDATA;
struct IFIMETRICS;
using PIFIMETRICS = IFIMETRICS*;
// Coordinates in 28.4 fixed point: the low four bits are sixteenths of a pixel, so 1.5 pixels is
// stored as 24.
struct POINTFIX {
  FIX x;
  FIX y;
};

// The device object Unidrv hands to every plug-in call, with its services.
struct DEVOBJ;
using PDEVOBJ = DEVOBJ*;

using PFN_DrvWriteSpoolBuf = DWORD (*)(PDEVOBJ pdevobj, PVOID pBuffer, DWORD cbSize);
using PFN_DrvXMoveTo = INT (*)(PDEVOBJ pdevobj, INT x, DWORD dwFlags);
using PFN_DrvYMoveTo = INT (*)(PDEVOBJ pdevobj, INT y, DWORD dwFlags);
using PFN_DrvGetDriverSetting = BOOL (*)(PVOID pdriverobj, PCSTR Feature, PVOID pOutput, DWORD cbSize,
                                         PDWORD pcbNeeded, PDWORD pdwOptionsReturned);
using PFN_DrvGetStandardVariable = BOOL (*)(PDEVOBJ pdevobj, DWORD dwIndex, PVOID pBuffer, DWORD cbSize,
                                            PDWORD pcbNeeded);
using PFN_DrvUnidriverTextOut = BOOL (*)(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco,
                                         RECTL* prclExtra, RECTL* prclOpaque, BRUSHOBJ* pboFore,
                                         BRUSHOBJ* pboOpaque, POINTL* pptlBrushOrg, MIX mix);
using PFN_DrvGetGPDData = BOOL (*)(PDEVOBJ pdevobj, DWORD dwType, PVOID pInputData, PVOID pBuffer,
                                   DWORD cbSize, PDWORD pcbNeeded);
using PFN_DrvWriteAbortBuf = DWORD (*)(PDEVOBJ pdevobj, PVOID pBuffer, DWORD cbSize, DWORD dwWait);

// The services are called through their position in this table, so an entry inserted or moved
// would send calls to the wrong function.
struct DRVPROCS {
  // Answers the number of bytes written; a caller compares it with cbSize to notice a short write.
  PFN_DrvWriteSpoolBuf DrvWriteSpoolBuf;
  PFN_DrvXMoveTo DrvXMoveTo;
  PFN_DrvYMoveTo DrvYMoveTo;
  // Unlike its neighbours it takes an untyped driver object and a feature name, so the compiler
  // cannot catch a wrong first argument.
  PFN_DrvGetDriverSetting DrvGetDriverSetting;
  PFN_DrvGetStandardVariable BGetStandardVariable;
  PFN_DrvUnidriverTextOut DrvUnidriverTextOut;
  PFN_DrvGetGPDData BGetGPDData;
  PFN_DrvWriteAbortBuf DrvWriteAbortBuf;
};
using PDRVPROCS = DRVPROCS*;

// Reached from a surface through dhpdev (see DevObjOf), which is how a hook that is given only a
// SURFOBJ finds its own record and Unidrv's services.
struct DEVOBJ {
  DWORD dwSize;
  PVOID pdevOEM;  // the plug-in's per-device record
  HANDLE hEngine;
  HANDLE hPrinter;
  HANDLE hOEM;
  // The public part of the job settings; the plug-in's own settings are apart from it in pOEMDM.
  PDEVMODEW pPublicDM;
  PVOID pOEMDM;  // the plug-in's private DEVMODE part
  PDRVPROCS pDrvProcs;
};

// The driver's function table: DDI index and the function serving it.
using PFN = LONG_PTR (*)();

// Table entries hold functions of many types; the casts go through the
// generic function type, which states that intent.
template <class Fn>
PFN ToPFN(Fn fn) {
  // The stored pointer has lost its signature. It must be turned back into its exact original type
  // before it is called, since a call through PFN itself is undefined behaviour.
  return reinterpret_cast<PFN>(reinterpret_cast<void (*)()>(fn));
}
// Fn cannot be deduced from the argument, so the caller names it, as in
// FromPFN<PFN_DrvStartPage>(entry.pfn). Nothing checks that the named type fits the entry's index.
template <class Fn>
Fn FromPFN(PFN pfn) {
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(pfn));
}

// The index and not the position in the array says which entry a function serves, so a table may
// leave out entries it does not hook.
struct DRVFN {
  ULONG iFunc;
  PFN pfn;
};
using PDRVFN = DRVFN*;

struct DRVENABLEDATA {
  ULONG iDriverVersion;
  // Number of entries at pdrvfn. The array has no terminator, so the count must match it.
  ULONG c;
  DRVFN* pdrvfn;
};
using PDRVENABLEDATA = DRVENABLEDATA*;

// DDI indices of the entries a rendering plug-in hooks.
constexpr ULONG INDEX_DrvRealizeBrush = 12;
// The numbers are fixed by the platform and have gaps, such as 21, 22 and 25. A further hook needs
// its own platform number, not the next free one.
constexpr ULONG INDEX_DrvDitherColor = 13;
constexpr ULONG INDEX_DrvStrokePath = 14;
constexpr ULONG INDEX_DrvFillPath = 15;
constexpr ULONG INDEX_DrvStrokeAndFillPath = 16;
constexpr ULONG INDEX_DrvPaint = 17;
constexpr ULONG INDEX_DrvBitBlt = 18;
constexpr ULONG INDEX_DrvCopyBits = 19;
constexpr ULONG INDEX_DrvStretchBlt = 20;
constexpr ULONG INDEX_DrvTextOut = 23;
constexpr ULONG INDEX_DrvEscape = 24;
constexpr ULONG INDEX_DrvQueryFont = 26;
constexpr ULONG INDEX_DrvQueryFontTree = 27;
constexpr ULONG INDEX_DrvQueryFontData = 28;
constexpr ULONG INDEX_DrvLineTo = 31;
constexpr ULONG INDEX_DrvSendPage = 32;
constexpr ULONG INDEX_DrvStartPage = 33;
constexpr ULONG INDEX_DrvEndDoc = 34;
constexpr ULONG INDEX_DrvStartDoc = 35;
constexpr ULONG INDEX_DrvGetGlyphMode = 37;
constexpr ULONG INDEX_DrvFontManagement = 47;
constexpr ULONG INDEX_DrvQueryAdvanceWidths = 53;
constexpr ULONG INDEX_DrvStartBanding = 57;
constexpr ULONG INDEX_DrvNextBand = 58;
constexpr ULONG INDEX_DrvGradientFill = 68;
constexpr ULONG INDEX_DrvStretchBltROP = 69;
constexpr ULONG INDEX_DrvPlgBlt = 70;
constexpr ULONG INDEX_DrvAlphaBlend = 71;
constexpr ULONG INDEX_DrvTransparentBlt = 74;

// The answers of DDI entries that cannot serve a call.
constexpr ULONG DCR_HALFTONE = 2;          // DrvDitherColor: let the engine halftone
// Negative and of the entry's signed return type, so an error cannot be taken for a byte count.
constexpr LONG FD_ERROR = -1;              // DrvQueryFontData
constexpr ULONG ESCAPE_NOT_SUPPORTED = 0;  // DrvEscape, DrvFontManagement
constexpr ULONG FO_GLYPHBITS = 1;          // DrvGetGlyphMode: the engine caches glyph bitmaps

// Signatures of the hooked DDI entries.
using PFN_DrvRealizeBrush = BOOL (*)(BRUSHOBJ* pbo, SURFOBJ* psoTarget, SURFOBJ* psoPattern, SURFOBJ* psoMask,
                                     XLATEOBJ* pxlo, ULONG iHatch);
using PFN_DrvDitherColor = ULONG (*)(DHPDEV dhpdev, ULONG iMode, ULONG rgb, ULONG* pul);
using PFN_DrvCopyBits = BOOL (*)(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDest,
                                 POINTL* pptlSrc);
using PFN_DrvBitBlt = BOOL (*)(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                               RECTL* prclTrg, POINTL* pptlSrc, POINTL* pptlMask, BRUSHOBJ* pbo, POINTL* pptlBrush,
                               ROP4 rop4);
using PFN_DrvStretchBlt = BOOL (*)(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco,
                                   XLATEOBJ* pxlo, COLORADJUSTMENT* pca, POINTL* pptlHTOrg, RECTL* prclDest,
                                   RECTL* prclSrc, POINTL* pptlMask, ULONG iMode);
using PFN_DrvTextOut = BOOL (*)(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* prclExtra,
                                RECTL* prclOpaque, BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, POINTL* pptlOrg, MIX mix);
using PFN_DrvStrokePath = BOOL (*)(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pbo,
                                   POINTL* pptlBrushOrg, LINEATTRS* plineattrs, MIX mix);
using PFN_DrvFillPath = BOOL (*)(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg,
                                 MIX mix, FLONG flOptions);
using PFN_DrvStrokeAndFillPath = BOOL (*)(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo,
                                          BRUSHOBJ* pboStroke, LINEATTRS* plineattrs, BRUSHOBJ* pboFill,
                                          POINTL* pptlBrushOrg, MIX mixFill, FLONG flOptions);
using PFN_DrvPaint = BOOL (*)(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix);
using PFN_DrvLineTo = BOOL (*)(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, LONG x1, LONG y1, LONG x2, LONG y2,
                               RECTL* prclBounds, MIX mix);
using PFN_DrvStartPage = BOOL (*)(SURFOBJ* pso);
using PFN_DrvSendPage = BOOL (*)(SURFOBJ* pso);
using PFN_DrvEscape = ULONG (*)(SURFOBJ* pso, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG cjOut, PVOID pvOut);
using PFN_DrvStartDoc = BOOL (*)(SURFOBJ* pso, LPWSTR pwszDocName, DWORD dwJobId);
using PFN_DrvEndDoc = BOOL (*)(SURFOBJ* pso, FLONG fl);
// DrvEndDoc's flag for a document that ends because its job was stopped.
constexpr FLONG ED_ABORTDOC = 0x00000001;
using PFN_DrvNextBand = BOOL (*)(SURFOBJ* pso, POINTL* pptl);
using PFN_DrvStartBanding = BOOL (*)(SURFOBJ* pso, POINTL* pptl);
using PFN_DrvQueryFont = PIFIMETRICS (*)(DHPDEV dhpdev, ULONG_PTR iFile, ULONG iFace, ULONG_PTR* pid);
using PFN_DrvQueryFontTree = PVOID (*)(DHPDEV dhpdev, ULONG_PTR iFile, ULONG iFace, ULONG iMode, ULONG_PTR* pid);
using PFN_DrvQueryFontData = LONG (*)(DHPDEV dhpdev, FONTOBJ* pfo, ULONG iMode, HGLYPH hg, GLYPHDATA* pgd, PVOID pv,
                                      ULONG cjSize);
using PFN_DrvQueryAdvanceWidths = BOOL (*)(DHPDEV dhpdev, FONTOBJ* pfo, ULONG iMode, HGLYPH* phg, PVOID pvWidths,
                                           ULONG cGlyphs);
using PFN_DrvFontManagement = ULONG (*)(SURFOBJ* pso, FONTOBJ* pfo, ULONG iMode, ULONG cjIn, PVOID pvIn, ULONG cjOut,
                                        PVOID pvOut);
using PFN_DrvGetGlyphMode = ULONG (*)(DHPDEV dhpdev, FONTOBJ* pfo);
using PFN_DrvStretchBltROP = BOOL (*)(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco,
                                      XLATEOBJ* pxlo, COLORADJUSTMENT* pca, POINTL* pptlHTOrg, RECTL* prclDest,
                                      RECTL* prclSrc, POINTL* pptlMask, ULONG iMode, BRUSHOBJ* pbo, ROP4 rop4);
using PFN_DrvPlgBlt = BOOL (*)(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMsk, CLIPOBJ* pco, XLATEOBJ* pxlo,
                               COLORADJUSTMENT* pca, POINTL* pptlBrushOrg, POINTFIX* pptfx, RECTL* prcl,
                               POINTL* pptl, ULONG iMode);
using PFN_DrvTransparentBlt = BOOL (*)(SURFOBJ* psoDst, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo,
                                       RECTL* prclDst, RECTL* prclSrc, ULONG iTransColor, ULONG ulReserved);
using PFN_DrvAlphaBlend = BOOL (*)(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo,
                                   RECTL* prclDest, RECTL* prclSrc, BLENDOBJ* pBlendObj);
using PFN_DrvGradientFill = BOOL (*)(SURFOBJ* psoDest, CLIPOBJ* pco, XLATEOBJ* pxlo, TRIVERTEX* pVertex,
                                     ULONG nVertex, PVOID pMesh, ULONG nMesh, RECTL* prclExtents,
                                     POINTL* pptlDitherOrg, ULONG ulMode);

// Device capabilities that the engine fills and the plug-in adjusts.
struct CIECHROMA {
  // LDECI4 holds a decimal fraction times 10000, so a chromaticity of 0.64 is stored as 6400.
  LDECI4 x;
  LDECI4 y;
  // Luminance; it differs from the coordinate y only by its case.
  LDECI4 Y;
};

struct COLORINFO {
  CIECHROMA Red;
  CIECHROMA Green;
  CIECHROMA Blue;
  CIECHROMA Cyan;
  CIECHROMA Magenta;
  CIECHROMA Yellow;
  CIECHROMA AlignmentWhite;
  // The gammas use the same scale: 10000 is 1.0 and 22000 is 2.2.
  LDECI4 RedGamma;
  LDECI4 GreenGamma;
  LDECI4 BlueGamma;
  // The six dye fields say how much of one ink's colour is present in another, for colour
  // correction of printed output.
  LDECI4 MagentaInCyanDye;
  LDECI4 YellowInCyanDye;
  LDECI4 CyanInMagentaDye;
  LDECI4 YellowInMagentaDye;
  LDECI4 CyanInYellowDye;
  LDECI4 MagentaInYellowDye;
};

// Filled by the engine and then adjusted in place, so a plug-in changes just the fields it means
// to and leaves the others as it found them.
struct GDIINFO {
  ULONG ulVersion;
  ULONG ulTechnology;
  // Physical size of the surface, where ulHorzRes and ulVertRes give its extent in pixels; a
  // change of resolution affects the latter and not the former.
  ULONG ulHorzSize;
  ULONG ulVertSize;
  ULONG ulHorzRes;
  ULONG ulVertRes;
  // Bits per pixel within one plane; the depth is this times cPlanes, so 1 bit in 4 planes makes 4
  // bits per pixel.
  ULONG cBitsPixel;
  ULONG cPlanes;
  ULONG ulNumColors;
  ULONG flRaster;
  // Pixels per logical inch across; 600 makes an 8-inch printable width 4800 pixels.
  ULONG ulLogPixelsX;
  ULONG ulLogPixelsY;
  ULONG flTextCaps;
  ULONG ulDACRed;
  ULONG ulDACGreen;
  ULONG ulDACBlue;
  ULONG ulAspectX;
  ULONG ulAspectY;
  // The diagonal of the two aspect values before it: 300 and 400 give 500. It has to be recomputed
  // when either of them changes.
  ULONG ulAspectXY;
  // The step a styled line advances per pixel is a fraction: xStyleStep or yStyleStep over
  // denStyleStep.
  LONG xStyleStep;
  LONG yStyleStep;
  LONG denStyleStep;
  // Distance in device pixels from the corner of the paper to the corner of the printable area.
  POINTL ptlPhysOffset;
  // The whole sheet in device pixels, unprintable margins included. At 600 dpi an 8.5-inch sheet
  // is 5100 wide; with margins of 150 on both sides ulHorzRes is 4800.
  SIZEL szlPhysSize;
  ULONG ulNumPalReg;
  COLORINFO ciDevice;
  ULONG ulDevicePelsDPI;
  ULONG ulPrimaryOrder;
  // Takes an HT_PATSIZE code, not a size in pixels.
  ULONG ulHTPatternSize;
  // Takes an HT_FORMAT code, which is numbered differently from the surface formats.
  ULONG ulHTOutputFormat;
  ULONG flHTFlags;
  ULONG ulVRefresh;
  ULONG ulBltAlignment;
  ULONG ulPanningHorzRes;
  ULONG ulPanningVertRes;
  ULONG xPanningAlignment;
  ULONG yPanningAlignment;
  // Width and height of a custom halftone pattern, used with HT_PATSIZE_USER.
  ULONG cxHTPat;
  ULONG cyHTPat;
  // Three custom patterns, one for each primary, of cxHTPat * cyHTPat bytes: a 16 x 8 pattern
  // takes 128. The record holds only pointers, so the arrays must stay allocated while it is in
  // use.
  LPBYTE pHTPatA;
  LPBYTE pHTPatB;
  LPBYTE pHTPatC;
  ULONG flShadeBlend;
  ULONG ulPhysicalPixelCharacteristics;
  ULONG ulPhysicalPixelGamma;
};
using PGDIINFO = GDIINFO*;

// Halftone pattern sizes (GDIINFO::ulHTPatternSize).
constexpr ULONG HT_PATSIZE_2x2 = 0;
// Up to 16x16, a pattern of side n has the code n - 2, and its _M form the code n - 1: 10x10 is 8
// and 10x10_M is 9.
constexpr ULONG HT_PATSIZE_2x2_M = 1;
constexpr ULONG HT_PATSIZE_4x4 = 2;
constexpr ULONG HT_PATSIZE_4x4_M = 3;
constexpr ULONG HT_PATSIZE_6x6 = 4;
constexpr ULONG HT_PATSIZE_6x6_M = 5;
constexpr ULONG HT_PATSIZE_8x8 = 6;
constexpr ULONG HT_PATSIZE_8x8_M = 7;
constexpr ULONG HT_PATSIZE_10x10 = 8;
constexpr ULONG HT_PATSIZE_10x10_M = 9;
constexpr ULONG HT_PATSIZE_12x12 = 10;
constexpr ULONG HT_PATSIZE_12x12_M = 11;
constexpr ULONG HT_PATSIZE_14x14 = 12;
constexpr ULONG HT_PATSIZE_14x14_M = 13;
constexpr ULONG HT_PATSIZE_16x16 = 14;
constexpr ULONG HT_PATSIZE_16x16_M = 15;
// From here on the codes no longer follow from a side length.
constexpr ULONG HT_PATSIZE_SUPERCELL = 16;
constexpr ULONG HT_PATSIZE_SUPERCELL_M = 17;
constexpr ULONG HT_PATSIZE_USER = 18;

// Halftone output formats (GDIINFO::ulHTOutputFormat).
constexpr ULONG HT_FORMAT_1BPP = 0;
// These codes are not the BMF ones, although some agree: 4 bits per pixel is 2 in both, but 8 bits
// is 4 here and 3 there, and 24 bits is 6 here and 5 there.
constexpr ULONG HT_FORMAT_4BPP = 2;
constexpr ULONG HT_FORMAT_4BPP_IRGB = 3;
constexpr ULONG HT_FORMAT_8BPP = 4;
constexpr ULONG HT_FORMAT_16BPP = 5;
constexpr ULONG HT_FORMAT_24BPP = 6;
constexpr ULONG HT_FORMAT_32BPP = 7;

// The device object behind a surface or a device handle of a plug-in's hook.
inline PDEVOBJ DevObjOf(DHPDEV dhpdev) { return reinterpret_cast<PDEVOBJ>(dhpdev); }
// A null surface gives a null device object, and so does a surface whose dhpdev is null, so
// callers check the result before using it. The cast itself verifies nothing: it holds only where
// dhpdev really is the device object, as on a plug-in's surfaces.
inline PDEVOBJ DevObjOf(const SURFOBJ* pso) { return pso != nullptr ? DevObjOf(pso->dhpdev) : nullptr; }
