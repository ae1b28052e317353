#include "tools/print-document/job_settings.h"

#include "common/oemdev.h"

void ApplyOptions(const PrintOptions& options, DEVMODEW& dm) {
  if (options.paper) {
    dm.dmPaperSize = options.paper->dmPaper;
    dm.dmPaperWidth = options.paper->width;
    dm.dmPaperLength = options.paper->length;
  }
  if (options.landscape) dm.dmOrientation = *options.landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  if (options.dpi) dm.dmPrintQuality = dm.dmYResolution = *options.dpi;
  if (options.copies) dm.dmCopies = *options.copies;
  if (options.duplex) dm.dmDuplex = *options.duplex;
}

int TakeCopies(DEVMODEW& devmode) {
  int copies = std::max<int>(devmode.dmCopies, 1);
  devmode.dmCopies = 1;
  return copies;
}

void ApplyToPrivate(const DEVMODEW& devmode, bool manualDuplex, std::span<BYTE> privateDM) {
  OEMDEV record = OEMDEV::Decode(privateDM);
  if (devmode.dmPrintQuality > 0) record.Resolution = devmode.dmPrintQuality;
  record.Copies = devmode.dmCopies;
  if (manualDuplex) record.DSided = 1;
  record.EncodeInto(privateDM);
}
