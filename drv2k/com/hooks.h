// The DDI hooks the render plug-in hands to Unidrv, and the table that names
// them: a hook's position in the table is also the position of Unidrv's own
// function for the same DDI entry in the per-device record.
#pragma once

#include "drv2k/com/enable.h"
#include "platform/unidrv/ddi.h"

// Numbers the hooks, declares the functions that Unidrv calls in place of its own, and gives them
// a way back to what they replaced. One position ties three things together: a hook's entry in
// OEMHookFuncs, its enumerator, and the slot of pfnUnidrv in the device's record that holds
// Unidrv's function. A hook finds its device from its arguments and passes that device and its
// position to Unidrv::Forward, which looks up the slot through SavedUnidrvFunction and makes the
// call. The numbering starts at 0 and has no gaps, so inserting or moving an enumerator shifts the
// later slots and needs the same change in the table.
enum HookPos : ULONG {
  UD_DrvRealizeBrush,
  UD_DrvDitherColor,
  UD_DrvCopyBits,
  UD_DrvBitBlt,
  UD_DrvStretchBlt,
  UD_DrvTextOut,
  UD_DrvStrokePath,
  UD_DrvFillPath,
  UD_DrvStrokeAndFillPath,
  UD_DrvPaint,
  UD_DrvLineTo,
  UD_DrvStartPage,
  UD_DrvSendPage,
  UD_DrvEscape,
  UD_DrvStartDoc,
  UD_DrvEndDoc,
  UD_DrvNextBand,
  UD_DrvStartBanding,
  UD_DrvQueryFont,
  UD_DrvQueryFontTree,
  UD_DrvQueryFontData,
  UD_DrvQueryAdvanceWidths,
  UD_DrvFontManagement,
  UD_DrvGetGlyphMode,
  UD_DrvStretchBltROP,
  UD_DrvPlgBlt,
  UD_DrvTransparentBlt,
  UD_DrvAlphaBlend,
  UD_DrvGradientFill,
};
// Ties the last position, 28, to the count of 29 that sizes the table. It catches an entry added
// or removed on one side only; two entries swapped still pass, so the order has to be compared by
// eye.
static_assert(UD_DrvGradientFill + 1 == kHookCount);

// {DDI index, hook} per position, as handed to Unidrv.
extern const DRVFN OEMHookFuncs[kHookCount];

// Unidrv's function saved for a hook position, or none.
template <class Fn>
Fn SavedUnidrvFunction(PDEVOBJ pdevobj, HookPos pos) {
  // Both levels are tested because the plug-in's record hangs off the device object. The position
  // itself is not range-checked, so it must be one of the enumerators.
  if (pdevobj == nullptr || pdevobj->pdevOEM == nullptr) return nullptr;
  // Fn must be the pointer type of the DDI entry that pos names. The two are independent
  // parameters, so a mismatched pair compiles and would call the function with the wrong
  // signature.
  return FromPFN<Fn>(static_cast<POEMPDEV>(pdevobj->pdevOEM)->pfnUnidrv[pos]);
}

// Hands a hooked call on to Unidrv's own function for the same position with
// the arguments unchanged; without one the call fails with the DDI entry's
// own failure answer rather than doing nothing and claiming success.
template <class Fn>
struct Unidrv;
// Splits a function pointer type into result and parameters. The general template has no body, so
// naming a type that is not a plain function pointer fails to compile.
template <class R, class... A>
struct Unidrv<R (*)(A...)> {
  // R and A come from the pointer type, not from the call, so arguments are converted to the DDI
  // entry's own parameter types.
  static R Forward(PDEVOBJ pdevobj, HookPos pos, R failure, A... args) {
    auto fn = SavedUnidrvFunction<R (*)(A...)>(pdevobj, pos);
    // With an empty slot, Forward(DevObjOf(pso), UD_DrvStartPage, FALSE, pso) returns FALSE;
    // otherwise Unidrv's answer comes back unaltered.
    return fn != nullptr ? fn(args...) : failure;
  }
};

BOOL OEMRealizeBrush(BRUSHOBJ* pbo, SURFOBJ* psoTarget, SURFOBJ* psoPattern, SURFOBJ* psoMask, XLATEOBJ* pxlo,
                     ULONG iHatch);
ULONG OEMDitherColor(DHPDEV dhpdev, ULONG iMode, ULONG rgbColor, ULONG* pulDither);
BOOL OEMCopyBits(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDest, POINTL* pptlSrc);
BOOL OEMBitBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclTrg,
               POINTL* pptlSrc, POINTL* pptlMask, BRUSHOBJ* pbo, POINTL* pptlBrush, ROP4 rop4);
BOOL OEMStretchBlt(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                   COLORADJUSTMENT* pca, POINTL* pptlHTOrg, RECTL* prclDest, RECTL* prclSrc, POINTL* pptlMask,
                   ULONG iMode);
BOOL OEMTextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* prclExtra, RECTL* prclOpaque,
                BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, POINTL* pptlOrg, MIX mix);
BOOL OEMStokePath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pbo, POINTL* pptlBrushOrg,
                  LINEATTRS* plineattrs, MIX mix);
BOOL OEMFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix,
                 FLONG flOptions);
BOOL OEMStrokeAndFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pboStroke,
                          LINEATTRS* plineattrs, BRUSHOBJ* pboFill, POINTL* pptlBrushOrg, MIX mixFill,
                          FLONG flOptions);
BOOL OEMPaint(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix);
BOOL OEMLineTo(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, LONG x1, LONG y1, LONG x2, LONG y2, RECTL* prclBounds,
               MIX mix);
ULONG OEMEscape(SURFOBJ* pso, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG cjOut, PVOID pvOut);
PIFIMETRICS OEMQueryFont(DHPDEV dhpdev, ULONG_PTR iFile, ULONG iFace, ULONG_PTR* pid);
PVOID OEMQueryFontTree(DHPDEV dhpdev, ULONG_PTR iFile, ULONG iFace, ULONG iMode, ULONG_PTR* pid);
LONG OEMQueryFontData(DHPDEV dhpdev, FONTOBJ* pfo, ULONG iMode, HGLYPH hg, GLYPHDATA* pgd, PVOID pv, ULONG cjSize);
BOOL OEMQueryAdvanceWidths(DHPDEV dhpdev, FONTOBJ* pfo, ULONG iMode, HGLYPH* phg, PVOID pvWidths, ULONG cGlyphs);
ULONG OEMFontManagement(SURFOBJ* pso, FONTOBJ* pfo, ULONG iMode, ULONG cjIn, PVOID pvIn, ULONG cjOut, PVOID pvOut);
ULONG OEMGetGlyphMode(DHPDEV dhpdev, FONTOBJ* pfo);
BOOL OEMStretchBltROP(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                      COLORADJUSTMENT* pca, POINTL* pptlHTOrg, RECTL* prclDest, RECTL* prclSrc, POINTL* pptlMask,
                      ULONG iMode, BRUSHOBJ* pbo, ROP4 rop4);
BOOL OEMPlgBlt(SURFOBJ* psoDst, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo, COLORADJUSTMENT* pca,
               POINTL* pptlBrushOrg, POINTFIX* pptfx, RECTL* prcl, POINTL* pptl, ULONG iMode);
BOOL OEMTransparentBlt(SURFOBJ* psoDst, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDst,
                       RECTL* prclSrc, ULONG iTransColor, ULONG ulReserved);
BOOL OEMAlphaBlend(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDest, RECTL* prclSrc,
                   BLENDOBJ* pBlendObj);
BOOL OEMGradientFill(SURFOBJ* psoDest, CLIPOBJ* pco, XLATEOBJ* pxlo, TRIVERTEX* pVertex, ULONG nVertex, PVOID pMesh,
                     ULONG nMesh, RECTL* prclExtents, POINTL* pptlDitherOrg, ULONG ulMode);

// The page pipeline's hooks.
BOOL OEMStartPage(SURFOBJ* pso);
// Returns what SendUnbandedPage answers and does not forward by itself.
BOOL OEMSendPage(SURFOBJ* pso);
// BeginDocument runs before Unidrv's function is called, and the result is Unidrv's alone.
BOOL OEMStartDoc(SURFOBJ* pso, LPWSTR pwszDocName, DWORD dwJobId);
// Finishes the plug-in's document first, then calls Unidrv whatever the outcome. The result is
// Unidrv's only if the first step succeeded, so a failure on either side gives FALSE.
BOOL OEMEndDoc(SURFOBJ* pso, FLONG fl);
// The forwarding call is passed to CaptureBand as a callable, so CaptureBand decides when it runs.
BOOL OEMNextBand(SURFOBJ* pso, POINTL* pptl);
BOOL OEMStartBanding(SURFOBJ* pso, POINTL* pptl);
