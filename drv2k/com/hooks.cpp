/*
 * Lists the DDI functions that the plug-in takes over from Unidrv and answers the drawing, escape
 * and font ones. Entry wraps each hook with a failure value, and OEMEnableDriver hands the
 * finished table to Unidrv. Apart from OEMRealizeBrush, the hooks defined here trace the call and
 * pass their arguments on unchanged through Forward, led by the device, the function's UD_ slot
 * and a failure value. That value equals the one in the hook's table entry, so keep the two the
 * same when changing either.
 */
#include "drv2k/com/hooks.h"

#include "common/debug_output.h"
#include "common/hook_guard.h"

namespace {

// A hook as the table hands it to Unidrv: what the hook throws ends in it,
// and Unidrv gets the DDI entry's failure answer.
template <auto Hook, auto Failure>
DRVFN Entry(ULONG index) {
  // Hook and failure value are template arguments, so each pair has its own Call function and the
  // table needs nothing but a plain function pointer.
  return {index, ToPFN(&GuardedHook<Hook, Failure>::Call)};
}

}  // namespace

// kHookCount sizes this array, the count given to Unidrv and the slots in OEMPDEV. A list that is
// too short still compiles and ends in zeroed entries, so change the count together with the list.
// SaveUnidrvFunctions stores Unidrv's pointers by position in this table, so moving an entry moves
// its slot, and the UD_ constants must agree with the order.
const DRVFN OEMHookFuncs[kHookCount] = {
    Entry<&OEMRealizeBrush, FALSE>(INDEX_DrvRealizeBrush),
    Entry<&OEMDitherColor, DCR_HALFTONE>(INDEX_DrvDitherColor),
    Entry<&OEMCopyBits, FALSE>(INDEX_DrvCopyBits),
    Entry<&OEMBitBlt, FALSE>(INDEX_DrvBitBlt),
    Entry<&OEMStretchBlt, FALSE>(INDEX_DrvStretchBlt),
    Entry<&OEMTextOut, FALSE>(INDEX_DrvTextOut),
    Entry<&OEMStokePath, FALSE>(INDEX_DrvStrokePath),
    Entry<&OEMFillPath, FALSE>(INDEX_DrvFillPath),
    Entry<&OEMStrokeAndFillPath, FALSE>(INDEX_DrvStrokeAndFillPath),
    Entry<&OEMPaint, FALSE>(INDEX_DrvPaint),
    Entry<&OEMLineTo, FALSE>(INDEX_DrvLineTo),
    Entry<&OEMStartPage, FALSE>(INDEX_DrvStartPage),
    Entry<&OEMSendPage, FALSE>(INDEX_DrvSendPage),
    Entry<&OEMEscape, ESCAPE_NOT_SUPPORTED>(INDEX_DrvEscape),
    Entry<&OEMStartDoc, FALSE>(INDEX_DrvStartDoc),
    Entry<&OEMEndDoc, FALSE>(INDEX_DrvEndDoc),
    Entry<&OEMNextBand, FALSE>(INDEX_DrvNextBand),
    Entry<&OEMStartBanding, FALSE>(INDEX_DrvStartBanding),
    Entry<&OEMQueryFont, nullptr>(INDEX_DrvQueryFont),
    Entry<&OEMQueryFontTree, nullptr>(INDEX_DrvQueryFontTree),
    Entry<&OEMQueryFontData, FD_ERROR>(INDEX_DrvQueryFontData),
    Entry<&OEMQueryAdvanceWidths, FALSE>(INDEX_DrvQueryAdvanceWidths),
    Entry<&OEMFontManagement, ESCAPE_NOT_SUPPORTED>(INDEX_DrvFontManagement),
    Entry<&OEMGetGlyphMode, FO_GLYPHBITS>(INDEX_DrvGetGlyphMode),
    Entry<&OEMStretchBltROP, FALSE>(INDEX_DrvStretchBltROP),
    Entry<&OEMPlgBlt, FALSE>(INDEX_DrvPlgBlt),
    Entry<&OEMTransparentBlt, FALSE>(INDEX_DrvTransparentBlt),
    Entry<&OEMAlphaBlend, FALSE>(INDEX_DrvAlphaBlend),
    Entry<&OEMGradientFill, FALSE>(INDEX_DrvGradientFill),
};

// Unidrv realises brushes for its own rendering; this device never needs one.
BOOL OEMRealizeBrush(BRUSHOBJ*, SURFOBJ*, SURFOBJ*, SURFOBJ*, XLATEOBJ*, ULONG) {
  DBGMSG(DBG_VERBOSE, DLLTEXT("OEMRealizeBrush() entry.\r\n"));
  // Reports success without touching the brush; this is the one hook defined here that does not
  // forward to Unidrv.
  return TRUE;
}

ULONG OEMDitherColor(DHPDEV dhpdev, ULONG iMode, ULONG rgbColor, ULONG* pulDither) {
  DBGMSG(DBG_VERBOSE, DLLTEXT("OEMDitherColor() entry.\r\n"));
  // There is no surface argument, so the device comes from dhpdev. DCR_HALFTONE leaves the colour
  // to GDI's halftoning instead of refusing it.
  return Unidrv<PFN_DrvDitherColor>::Forward(DevObjOf(dhpdev), UD_DrvDitherColor, DCR_HALFTONE, dhpdev, iMode,
                                             rgbColor, pulDither);
}

BOOL OEMCopyBits(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDest, POINTL* pptlSrc) {
  DBGMSG(DBG_VERBOSE, DLLTEXT("OEMCopyBits() entry.\r\n"));
  // The device is looked up from the destination, as the source may be a plain memory bitmap.
  return Unidrv<PFN_DrvCopyBits>::Forward(DevObjOf(psoDest), UD_DrvCopyBits, FALSE, psoDest, psoSrc, pco, pxlo,
                                          prclDest, pptlSrc);
}

BOOL OEMBitBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclTrg,
               POINTL* pptlSrc, POINTL* pptlMask, BRUSHOBJ* pbo, POINTL* pptlBrush, ROP4 rop4) {
  DBGMSG(DBG_VERBOSE, DLLTEXT("OEMBitBlt() entry.\r\n"));
  // Source, mask and brush can be null when rop4 does not use them (PATCOPY needs no source), so
  // only the target can name the device.
  return Unidrv<PFN_DrvBitBlt>::Forward(DevObjOf(psoTrg), UD_DrvBitBlt, FALSE, psoTrg, psoSrc, psoMask, pco, pxlo,
                                        prclTrg, pptlSrc, pptlMask, pbo, pptlBrush, rop4);
}

BOOL OEMStretchBlt(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                   COLORADJUSTMENT* pca, POINTL* pptlHTOrg, RECTL* prclDest, RECTL* prclSrc, POINTL* pptlMask,
                   ULONG iMode) {
  DBGMSG(DBG_VERBOSE, DLLTEXT("OEMStretchBlt() entry.\r\n"));
  // Null pointers such as an absent mask are passed on as they came. iMode closes the list here,
  // while the ROP variant below adds a brush and a rop4.
  return Unidrv<PFN_DrvStretchBlt>::Forward(DevObjOf(psoDest), UD_DrvStretchBlt, FALSE, psoDest, psoSrc, psoMask,
                                            pco, pxlo, pca, pptlHTOrg, prclDest, prclSrc, pptlMask, iMode);
}

BOOL OEMTextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* prclExtra, RECTL* prclOpaque,
                BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, POINTL* pptlOrg, MIX mix) {
  DBGMSG(DBG_VERBOSE, DLLTEXT("OEMTextOut() entry.\r\n"));
  // The two brushes have the same type, so the compiler would not notice a swap: foreground comes
  // first, then the opaque rectangle's brush.
  return Unidrv<PFN_DrvTextOut>::Forward(DevObjOf(pso), UD_DrvTextOut, FALSE, pso, pstro, pfo, pco, prclExtra,
                                         prclOpaque, pboFore, pboOpaque, pptlOrg, mix);
}

BOOL OEMStokePath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pbo, POINTL* pptlBrushOrg,
                  LINEATTRS* plineattrs, MIX mix) {
  DBGMSG(DBG_VERBOSE, DLLTEXT("OEMStokePath() entry.\r\n"));
  // The function's spelling differs from the DDI name, but the table entry and the slot both use
  // DrvStrokePath.
  return Unidrv<PFN_DrvStrokePath>::Forward(DevObjOf(pso), UD_DrvStrokePath, FALSE, pso, ppo, pco, pxo, pbo,
                                            pptlBrushOrg, plineattrs, mix);
}

BOOL OEMFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix,
                 FLONG flOptions) {
  DBGMSG(DBG_VERBOSE, DLLTEXT("OEMFillPath() entry.\r\n"));
  // flOptions selects alternate or winding fill and has to reach Unidrv unchanged, or overlapping
  // figures would fill differently.
  return Unidrv<PFN_DrvFillPath>::Forward(DevObjOf(pso), UD_DrvFillPath, FALSE, pso, ppo, pco, pbo, pptlBrushOrg,
                                          mix, flOptions);
}

BOOL OEMStrokeAndFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pboStroke,
                          LINEATTRS* plineattrs, BRUSHOBJ* pboFill, POINTL* pptlBrushOrg, MIX mixFill,
                          FLONG flOptions) {
  DBGMSG(DBG_VERBOSE, DLLTEXT("OEMStrokeAndFillPath() entry.\r\n"));
  // Two brushes share one origin: the stroke brush stands before the line attributes and the fill
  // brush after them. Both have the same type, so only their position tells them apart.
  return Unidrv<PFN_DrvStrokeAndFillPath>::Forward(DevObjOf(pso), UD_DrvStrokeAndFillPath, FALSE, pso, ppo, pco,
                                                   pxo, pboStroke, plineattrs, pboFill, pptlBrushOrg, mixFill,
                                                   flOptions);
}

BOOL OEMPaint(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix) {
  DBGMSG(DBG_VERBOSE, DLLTEXT("OEMPaint() entry.\r\n"));
  // No rectangle is passed, because the clip region itself is the area to paint.
  return Unidrv<PFN_DrvPaint>::Forward(DevObjOf(pso), UD_DrvPaint, FALSE, pso, pco, pbo, pptlBrushOrg, mix);
}

BOOL OEMLineTo(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, LONG x1, LONG y1, LONG x2, LONG y2, RECTL* prclBounds,
               MIX mix) {
  DBGMSG(DBG_VERBOSE, DLLTEXT("OEMLineTo() entry.\r\n"));
  // The four coordinates are plain LONGs in the order x1, y1, x2, y2, so a mix-up here would still
  // compile.
  return Unidrv<PFN_DrvLineTo>::Forward(DevObjOf(pso), UD_DrvLineTo, FALSE, pso, pco, pbo, x1, y1, x2, y2,
                                        prclBounds, mix);
}

ULONG OEMEscape(SURFOBJ* pso, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG cjOut, PVOID pvOut) {
  DBGMSG(DBG_VERBOSE, DLLTEXT("OEMEscape() entry.\r\n"));
  // The result is held in a variable so that it can be traced with the escape number before it is
  // returned. ESCAPE_NOT_SUPPORTED is the answer GDI expects for an escape that a driver does not
  // know.
  ULONG uRet = Unidrv<PFN_DrvEscape>::Forward(DevObjOf(pso), UD_DrvEscape, ESCAPE_NOT_SUPPORTED, pso, iEsc, cjIn,
                                              pvIn, cjOut, pvOut);
  DBGMSG(DBG_VERBOSE, DLLTEXT("PFN_DrvEscape, uRet=%d, iEsc=%d, cjIn:%d, cjOut:%d \r\n"), uRet, iEsc, cjIn, cjOut);
  return uRet;
}

PIFIMETRICS OEMQueryFont(DHPDEV dhpdev, ULONG_PTR iFile, ULONG iFace, ULONG_PTR* pid) {
  DBGMSG(DBG_VERBOSE, DLLTEXT("OEMQueryFont() entry.\r\n"));
  // The metrics pointer and the id stored through pid go back as Unidrv gave them, so the plug-in
  // owns nothing here.
  return Unidrv<PFN_DrvQueryFont>::Forward(DevObjOf(dhpdev), UD_DrvQueryFont, nullptr, dhpdev, iFile, iFace, pid);
}

PVOID OEMQueryFontTree(DHPDEV dhpdev, ULONG_PTR iFile, ULONG iFace, ULONG iMode, ULONG_PTR* pid) {
  DBGMSG(DBG_VERBOSE, DLLTEXT("OEMQueryFontTree() entry.\r\n"));
  // iMode decides which kind of table the untyped result points to; the hook passes it back
  // without looking inside.
  return Unidrv<PFN_DrvQueryFontTree>::Forward(DevObjOf(dhpdev), UD_DrvQueryFontTree, nullptr, dhpdev, iFile, iFace,
                                               iMode, pid);
}

LONG OEMQueryFontData(DHPDEV dhpdev, FONTOBJ* pfo, ULONG iMode, HGLYPH hg, GLYPHDATA* pgd, PVOID pv, ULONG cjSize) {
  DBGMSG(DBG_VERBOSE, DLLTEXT("OEMQueryFontData() entry.\r\n"));
  // The normal result is a byte count, for which 0 can be a valid value, so failure needs the
  // distinct FD_ERROR.
  return Unidrv<PFN_DrvQueryFontData>::Forward(DevObjOf(dhpdev), UD_DrvQueryFontData, FD_ERROR, dhpdev, pfo, iMode,
                                               hg, pgd, pv, cjSize);
}

BOOL OEMQueryAdvanceWidths(DHPDEV dhpdev, FONTOBJ* pfo, ULONG iMode, HGLYPH* phg, PVOID pvWidths, ULONG cGlyphs) {
  DBGMSG(DBG_VERBOSE, DLLTEXT("OEMQueryAdvanceWidths() entry.\r\n"));
  // phg and pvWidths are parallel arrays of cGlyphs entries, so the count must stay in step with
  // both.
  return Unidrv<PFN_DrvQueryAdvanceWidths>::Forward(DevObjOf(dhpdev), UD_DrvQueryAdvanceWidths, FALSE, dhpdev, pfo,
                                                    iMode, phg, pvWidths, cGlyphs);
}

ULONG OEMFontManagement(SURFOBJ* pso, FONTOBJ* pfo, ULONG iMode, ULONG cjIn, PVOID pvIn, ULONG cjOut, PVOID pvOut) {
  DBGMSG(DBG_VERBOSE, DLLTEXT("OEMFontManagement() entry.\r\n"));
  // The parameters follow the layout of an escape with a font added, and the failure value is the
  // same as in OEMEscape.
  return Unidrv<PFN_DrvFontManagement>::Forward(DevObjOf(pso), UD_DrvFontManagement, ESCAPE_NOT_SUPPORTED, pso, pfo,
                                                iMode, cjIn, pvIn, cjOut, pvOut);
}

ULONG OEMGetGlyphMode(DHPDEV dhpdev, FONTOBJ* pfo) {
  DBGMSG(DBG_VERBOSE, DLLTEXT("OEMGetGlyphMode() entry.\r\n"));
  // The result is a glyph format and not a status, so the failure value is itself a usable mode:
  // glyphs as bitmaps.
  return Unidrv<PFN_DrvGetGlyphMode>::Forward(DevObjOf(dhpdev), UD_DrvGetGlyphMode, FO_GLYPHBITS, dhpdev, pfo);
}

BOOL OEMStretchBltROP(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                      COLORADJUSTMENT* pca, POINTL* pptlHTOrg, RECTL* prclDest, RECTL* prclSrc, POINTL* pptlMask,
                      ULONG iMode, BRUSHOBJ* pbo, ROP4 rop4) {
  DBGMSG(DBG_VERBOSE, DLLTEXT("OEMStretchBltROP() entry.\r\n"));
  // The brush and rop4 follow iMode at the end, unlike in OEMBitBlt, where the brush origin stands
  // between them.
  return Unidrv<PFN_DrvStretchBltROP>::Forward(DevObjOf(psoDest), UD_DrvStretchBltROP, FALSE, psoDest, psoSrc,
                                               psoMask, pco, pxlo, pca, pptlHTOrg, prclDest, prclSrc, pptlMask, iMode,
                                               pbo, rop4);
}

BOOL OEMPlgBlt(SURFOBJ* psoDst, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo, COLORADJUSTMENT* pca,
               POINTL* pptlBrushOrg, POINTFIX* pptfx, RECTL* prcl, POINTL* pptl, ULONG iMode) {
  DBGMSG(DBG_VERBOSE, DLLTEXT("OEMPlgBlt() entry.\r\n"));
  // pptfx points to three corners of the target parallelogram in fixed-point coordinates; the
  // fourth follows from them. prcl is the source rectangle and pptl the mask's origin.
  return Unidrv<PFN_DrvPlgBlt>::Forward(DevObjOf(psoDst), UD_DrvPlgBlt, FALSE, psoDst, psoSrc, psoMask, pco, pxlo,
                                        pca, pptlBrushOrg, pptfx, prcl, pptl, iMode);
}

BOOL OEMTransparentBlt(SURFOBJ* psoDst, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDst,
                       RECTL* prclSrc, ULONG iTransColor, ULONG ulReserved) {
  DBGMSG(DBG_VERBOSE, DLLTEXT("OEMTransparentBlt() entry.\r\n"));
  // The destination rectangle comes before the source rectangle, and both have the same type.
  // ulReserved is passed on as received.
  return Unidrv<PFN_DrvTransparentBlt>::Forward(DevObjOf(psoDst), UD_DrvTransparentBlt, FALSE, psoDst, psoSrc, pco,
                                                pxlo, prclDst, prclSrc, iTransColor, ulReserved);
}

BOOL OEMAlphaBlend(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDest, RECTL* prclSrc,
                   BLENDOBJ* pBlendObj) {
  DBGMSG(DBG_VERBOSE, DLLTEXT("OEMAlphaBlend() entry.\r\n"));
  // The constant alpha and the choice of per-pixel alpha travel inside pBlendObj, so there is no
  // rop or mode argument.
  return Unidrv<PFN_DrvAlphaBlend>::Forward(DevObjOf(psoDest), UD_DrvAlphaBlend, FALSE, psoDest, psoSrc, pco, pxlo,
                                            prclDest, prclSrc, pBlendObj);
}

BOOL OEMGradientFill(SURFOBJ* psoDest, CLIPOBJ* pco, XLATEOBJ* pxlo, TRIVERTEX* pVertex, ULONG nVertex, PVOID pMesh,
                     ULONG nMesh, RECTL* prclExtents, POINTL* pptlDitherOrg, ULONG ulMode) {
  DBGMSG(DBG_VERBOSE, DLLTEXT("OEMGradientFill() entry.\r\n"));
  // ulMode decides whether pMesh holds rectangles or triangles, which is why it is untyped; nMesh
  // counts those elements and nVertex the vertices they refer to.
  return Unidrv<PFN_DrvGradientFill>::Forward(DevObjOf(psoDest), UD_DrvGradientFill, FALSE, psoDest, pco, pxlo,
                                              pVertex, nVertex, pMesh, nMesh, prclExtents, pptlDitherOrg, ulMode);
}
