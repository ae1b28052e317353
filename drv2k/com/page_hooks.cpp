// The hooks that carry the page pipeline: each does its own part of the job
// and then hands the call on to Unidrv's own function, whose answer it
// returns. The send-page hook sends an unbanded page itself.
#include "common/debug_output.h"
#include "drv2k/band/band_capture.h"
#include "drv2k/com/hooks.h"
#include "drv2k/flow/doc_flow.h"
#include "drv2k/page/unbanded_page.h"

BOOL OEMStartDoc(SURFOBJ* pso, LPWSTR pwszDocName, DWORD dwJobId) {
  DBGMSG(DBG_VERBOSE, DLLTEXT("OEMStartDoc() entry.\r\n"));
  BeginDocument(pso, pwszDocName, dwJobId);
  return Unidrv<PFN_DrvStartDoc>::Forward(DevObjOf(pso), UD_DrvStartDoc, FALSE, pso, pwszDocName, dwJobId);
}

BOOL OEMStartPage(SURFOBJ* pso) {
  DBGMSG(DBG_VERBOSE, DLLTEXT("OEMStartPage() entry.\r\n"));
  BeginPage(pso);
  return Unidrv<PFN_DrvStartPage>::Forward(DevObjOf(pso), UD_DrvStartPage, FALSE, pso);
}

BOOL OEMSendPage(SURFOBJ* pso) {
  DBGMSG(DBG_VERBOSE, DLLTEXT("OEMSendPage() entry.\r\n"));
  return SendUnbandedPage(pso);
}

BOOL OEMStartBanding(SURFOBJ* pso, POINTL* pptl) {
  DBGMSG(DBG_VERBOSE, DLLTEXT("OEMStartBanding() entry.\r\n"));
  return StartBandedPage(
      pso, [&] { return Unidrv<PFN_DrvStartBanding>::Forward(DevObjOf(pso), UD_DrvStartBanding, FALSE, pso, pptl); });
}

BOOL OEMNextBand(SURFOBJ* pso, POINTL* pptl) {
  DBGMSG(DBG_VERBOSE, DLLTEXT("OEMNextBand() entry.\r\n"));
  return CaptureBand(pso, pptl,
                     [&] { return Unidrv<PFN_DrvNextBand>::Forward(DevObjOf(pso), UD_DrvNextBand, FALSE, pso, pptl); });
}

BOOL OEMEndDoc(SURFOBJ* pso, FLONG fl) {
  DBGMSG(DBG_VERBOSE, DLLTEXT("OEMEndDoc() entry.\r\n"));
  const bool finished = FinishDocument(pso);
  // The host ends its document either way; the job fails when the plug-in
  // could not finish it.
  const BOOL ended = Unidrv<PFN_DrvEndDoc>::Forward(DevObjOf(pso), UD_DrvEndDoc, FALSE, pso, fl);
  return finished ? ended : FALSE;
}
