// Unidrv's part in a print job: it enables a started render plug-in for a
// device (DevMode, EnableDriver, EnablePDEV with the device capabilities),
// renders each page band by band through the plug-in's hooks, and at the end
// disables the device and the driver. What the plug-in spools goes to the
// job's output.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/unidrv/oemuni.h"
#include "platform/unidrv/sim/halftone.h"
#include "platform/unidrv/sim/unidrv_functions.h"

// The application's page: draws any part of itself when Unidrv renders a band.
// Unidrv may ask for areas that do not overlap from several threads at once.
class PageSource {
 public:
  virtual ~PageSource() = default;
  // Draws area (page coordinates) into rows of stride bytes, 3 bytes a pixel
  // in the order red, green, blue; every pixel of the area is drawn, white
  // where the page shows nothing.
  virtual void Draw(const RECTL& area, BYTE* rows, LONG stride) = 0;
  // The page's own rows of area, where the page holds them as Draw would
  // draw them (stride bytes a row) and lets them be written over: Unidrv
  // then reads them in place, and the band surface is those rows. Null
  // where the page only draws.
  virtual BYTE* Rows(const RECTL&, LONG) { return nullptr; }
};

struct PrintJobSetup {
  std::u16string printerName;
  HANDLE hPrinter = nullptr;
  DEVMODEW devmode{};                // the job's public DEVMODE; dmPrintQuality is the resolution
  std::vector<BYTE> storedPrivate;   // the printer's stored private part, merged over the plug-in's defaults
  std::function<void(std::span<BYTE>)> adjustPrivate;  // the application's choices, over the merged part
  LONG bandSize = 0;                 // rows (columns for landscape) per band; 0 lets Unidrv choose
  bool unbanded = false;             // render each page whole into a one-bit surface and send it
};

class PrintJob {
 public:
  // Enables the device on a plug-in that has been started (GetInfo,
  // PublishDriverInterface, GetImplementedMethod). Null with the reason in
  // *error when the plug-in refuses.
  static std::unique_ptr<PrintJob> Enable(IPrintOemUni* plugin, PrintJobSetup setup, SpoolOutput spool,
                                          std::string* error);
  // A document started and not ended is ended as aborted (EndDoc with
  // ED_ABORTDOC); then DisablePDEV and DisableDriver.
  ~PrintJob();
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  BOOL StartDoc(const std::u16string& documentName, DWORD jobId);
  // Start of page, start of banding, then each band drawn and handed over
  // until Unidrv has no band left. Unbanded: start of page, the whole page
  // drawn and halftoned into the one-bit surface, then the send-page call.
  // The job stops at the first hook that fails: FALSE, and nothing more of
  // the page is drawn.
  BOOL PrintPage(PageSource& page);
  BOOL EndDoc();

  ULONG BitsPerPixel() const { return device_.surface->BitsPerPixel(); }
  std::span<const BYTE> PrivateDevmode() const { return privateDM_; }

 private:
  PrintJob(IPrintOemUni* plugin, PrintJobSetup setup, SpoolOutput spool);

  bool EnableDevice(std::string* error);
  // The plug-in's hook for a DDI entry, else Unidrv's own function.
  template <class Fn>
  Fn Ddi(ULONG iFunc) const;
  BOOL PrintBands(PageSource& page);
  void DrawBand(PageSource& page);
  BOOL PrintUnbandedPage(PageSource& page);
  // One thread's share of a one-bit page: its halftone and a row drawn in
  // colour before it is halftoned.
  struct OneBitStrip {
    OneBitHalftone halftone;
    std::vector<BYTE> scratch;
  };
  // Draws area in colour and halftones it onto the one-bit surface's rows
  // from firstRow on.
  void DrawOneBit(PageSource& page, const RECTL& area, LONG firstRow);
  void DrawOneBitRows(PageSource& page, const RECTL& area, LONG firstRow, OneBitStrip& strip);

  IPrintOemUni* plugin_;
  PrintJobSetup setup_;
  UnidrvDevice device_;
  std::vector<BYTE> privateDM_;
  GDIINFO gdi_{};
  DRVENABLEDATA hooks_{};
  DRVENABLEDATA unidrv_{};
  bool driverEnabled_ = false;
  bool deviceEnabled_ = false;
  bool documentStarted_ = false;
  std::vector<OneBitStrip> strips_;  // halftoning with the pattern the device was enabled with
};
