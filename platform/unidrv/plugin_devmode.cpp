/*
 * Builds a plug-in's private DEVMODE by asking its DevMode callback for the size, then for the
 * defaults, then for a merge of the printer's stored bytes over them. The requests share one
 * parameter block, so each relies on fields set before it. A refusal at any step gives an error
 * text and no result.
 */
#include "platform/unidrv/sim/plugin_devmode.h"

#include "platform/win/errors.h"

std::optional<std::vector<BYTE>> PluginPrivateDevmode(const DevModeRequest& devMode, HANDLE hPrinter,
                                                      DEVMODEW& publicDM, const std::vector<BYTE>& storedPrivate,
                                                      std::string* error) {
  OEMDMPARAM param{};
  param.cbSize = sizeof param;
  param.hPrinter = hPrinter;
  param.pPublicDMIn = param.pPublicDMOut = &publicDM;
  // The buffer must hold at least the leading header, so a smaller size is refused like a failed
  // call.
  if (FAILED(devMode(OEMDM_SIZE, &param)) || param.cbBufSize < sizeof(OEM_DMEXTRAHEADER)) {
    *error = "the plug-in gave no size for its private DEVMODE";
    return std::nullopt;
  }
  std::vector<BYTE> privateDM(param.cbBufSize, 0);
  param.pOEMDMOut = privateDM.data();
  // The defaults are the driver's own, made beside its default public
  // DEVMODE; the printer's settings come over them with the merge.
  DEVMODEW defaultDM = publicDM;
  // Working on a copy keeps the plug-in's defaults out of the caller's public DEVMODE.
  param.pPublicDMIn = param.pPublicDMOut = &defaultDM;
  if (FAILED(devMode(OEMDM_DEFAULT, &param))) {
    *error = "the plug-in gave no default private DEVMODE";
    return std::nullopt;
  }
  param.pPublicDMIn = param.pPublicDMOut = &publicDM;
  if (!storedPrivate.empty()) {
    std::vector<BYTE> stored = storedPrivate;
    // Fits the stored bytes to the current size: 40 stored bytes against a size of 64 gain 24
    // zeros, and a longer record loses its tail.
    stored.resize(privateDM.size(), 0);
    param.pOEMDMIn = stored.data();
    if (FAILED(devMode(OEMDM_MERGE, &param))) {
      *error = "the plug-in refused the printer's stored private DEVMODE";
      return std::nullopt;
    }
  }
  return privateDM;
}
