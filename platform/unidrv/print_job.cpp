/*
 * Drives a rendering plug-in through one print job. Enable gets the private DEVMODE, enables the
 * driver and the device, and makes a surface for the whole page or for one band; the destructor
 * undoes the steps that succeeded, in reverse. StartDoc, PrintPage and EndDoc then reach the
 * driver through Ddi, which prefers a plug-in's hook to Unidrv's own function. A PageSource
 * supplies 24-bit rows, which go to the plug-in as they are or are halftoned to one bit. The
 * plug-in object must outlive the job.
 */
#include "platform/unidrv/sim/print_job.h"

#include "platform/unidrv/sim/gdiinfo.h"
#include "platform/unidrv/sim/plugin_devmode.h"
#include "platform/win/errors.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <thread>

namespace {

constexpr DWORD PRINTER_OEMINTF_VERSION = 0x00010000;
// Strips of a one-bit page or band halftoned at once, and the fewest rows
// worth cutting into strips.
constexpr size_t kOneBitStrips = 4;
// An area of 255 rows is drawn in one piece, while 256 rows become four strips of 64.
constexpr LONG kRowsForStrips = 256;
constexpr LONG kDefaultDpi = 600;

// Negative qualities are named levels, not dots per inch, so DMRES_HIGH (-4) falls back to 600, as
// does 0.
LONG JobDpi(const DEVMODEW& devmode) { return devmode.dmPrintQuality > 0 ? devmode.dmPrintQuality : kDefaultDpi; }

size_t BandCount(const BandPlan& plan) {
  size_t count = 0;
  while (plan.Band(count)) ++count;
  return count;
}

}  // namespace

PrintJob::PrintJob(IPrintOemUni* plugin, PrintJobSetup setup, SpoolOutput spool)
    : plugin_(plugin), setup_(std::move(setup)), device_(std::move(spool)) {}

std::unique_ptr<PrintJob> PrintJob::Enable(IPrintOemUni* plugin, PrintJobSetup setup, SpoolOutput spool,
                                           std::string* error) {
  std::unique_ptr<PrintJob> job(new PrintJob(plugin, std::move(setup), std::move(spool)));
  // A failed job is destroyed here, and its flags tell the destructor which steps to undo.
  if (!job->EnableDevice(error)) return nullptr;
  return job;
}

bool PrintJob::EnableDevice(std::string* error) {
  std::optional<std::vector<BYTE>> privateDM = PluginPrivateDevmode(
      [this](DWORD mode, POEMDMPARAM param) { return plugin_->DevMode(mode, param); }, setup_.hPrinter,
      setup_.devmode, setup_.storedPrivate, error);
  if (!privateDM) return false;
  privateDM_ = std::move(*privateDM);
  // Runs before devobj.pOEMDM is set, so an adjustment that resizes the bytes leaves no stale
  // pointer behind.
  if (setup_.adjustPrivate) setup_.adjustPrivate(privateDM_);

  if (FAILED(plugin_->EnableDriver(PRINTER_OEMINTF_VERSION, sizeof hooks_, &hooks_))) {
    *error = "the plug-in refused to enable the driver";
    return false;
  }
  driverEnabled_ = true;

  DEVOBJ& devobj = device_.devobj;
  devobj.hPrinter = setup_.hPrinter;
  // The device object points into setup_ and privateDM_, so neither may be moved or resized while
  // the device is enabled.
  devobj.pPublicDM = &setup_.devmode;
  devobj.pOEMDM = privateDM_.data();
  gdi_ = UnidrvGdiInfo(setup_.devmode, JobDpi(setup_.devmode));
  // This table offers Unidrv's functions to the plug-in; hooks_ is the opposite one, searched for
  // the plug-in's functions.
  unidrv_ = UnidrvEnableData();
  PDEVOEM pdevOEM = nullptr;
  HRESULT hr = plugin_->EnablePDEV(&devobj, setup_.printerName.data(), 0, nullptr, sizeof gdi_, &gdi_, 0, nullptr,
                                   &unidrv_, &pdevOEM);
  // A null record counts as failure too. deviceEnabled_ then stays false, so DisablePDEV is not
  // called, but DisableDriver still is.
  if (FAILED(hr) || pdevOEM == nullptr) {
    *error = "the plug-in enabled no device";
    return false;
  }
  devobj.pdevOEM = pdevOEM;
  deviceEnabled_ = true;
  // Built after EnablePDEV, which receives gdi_ by pointer and may change it. Each strip has its
  // own halftone and scratch row, so threads don't share them.
  strips_.assign(kOneBitStrips, OneBitStrip{OneBitHalftone(gdi_), {}});

  BandPlan& plan = device_.plan;
  plan.page = {static_cast<LONG>(gdi_.ulHorzRes), static_cast<LONG>(gdi_.ulVertRes)};
  plan.landscape = setup_.devmode.dmOrientation == DMORIENT_LANDSCAPE;
  if (plan.page.cx <= 0 || plan.page.cy <= 0) {
    *error = "the paper has no printable area at this resolution";
    return false;
  }
  if (setup_.unbanded) {
    // The page surface of a one-bit device, whatever colour the device draws in.
    device_.surface = std::make_unique<BandSurface>(&devobj, 1, plan.page);
    return true;
  }
  // Colour needs both a 24-bit device and a job that asks for it; a monochrome job on a 24-bit
  // device gets a one-bit surface.
  ULONG bitsPerPixel = gdi_.cBitsPixel == 24 && setup_.devmode.dmColor == DMCOLOR_COLOR ? 24 : 1;
  plan.bandSize = setup_.bandSize > 0 ? setup_.bandSize : DefaultBandSize(plan.page, plan.landscape, bitsPerPixel);
  // Band 0 is read without a check, which relies on the page size having been found positive
  // above. Its size becomes the size of the surface used for the bands.
  RECTL first = *plan.Band(0);
  device_.surface = std::make_unique<BandSurface>(&devobj, bitsPerPixel,
                                                  SIZEL{first.right - first.left, first.bottom - first.top});
  return true;
}

PrintJob::~PrintJob() {
  // The abort comes first because it still needs the surface and the enabled device.
  if (documentStarted_) Ddi<PFN_DrvEndDoc>(INDEX_DrvEndDoc)(device_.surface->Surface(), ED_ABORTDOC);
  if (deviceEnabled_) plugin_->DisablePDEV(&device_.devobj);
  if (driverEnabled_) plugin_->DisableDriver();
}

template <class Fn>
Fn PrintJob::Ddi(ULONG iFunc) const {
  // An entry with a null function is passed over, so it falls through to a later entry or to
  // Unidrv's own function.
  for (ULONG i = 0; hooks_.pdrvfn != nullptr && i < hooks_.c; ++i)
    if (hooks_.pdrvfn[i].iFunc == iFunc && hooks_.pdrvfn[i].pfn != nullptr) return FromPFN<Fn>(hooks_.pdrvfn[i].pfn);
  return FromPFN<Fn>(UnidrvFunction(iFunc));
}

BOOL PrintJob::StartDoc(const std::u16string& documentName, DWORD jobId) {
  std::u16string name = documentName;
  // The flag is set only if the start succeeds, so a refused document is not aborted later.
  documentStarted_ = Ddi<PFN_DrvStartDoc>(INDEX_DrvStartDoc)(device_.surface->Surface(), name.data(), jobId) != FALSE;
  return documentStarted_;
}

BOOL PrintJob::EndDoc() {
  // Cleared before the call, so the destructor doesn't abort a document whose end has failed.
  documentStarted_ = false;
  return Ddi<PFN_DrvEndDoc>(INDEX_DrvEndDoc)(device_.surface->Surface(), 0);
}

BOOL PrintJob::PrintPage(PageSource& page) {
  if (setup_.unbanded) return PrintUnbandedPage(page);
  const BOOL printed = PrintBands(page);
  // The page's rows are the page's again once its bands are done.
  device_.surface->Use(nullptr);
  return printed;
}

BOOL PrintJob::PrintBands(PageSource& page) {
  SURFOBJ* pso = device_.surface->Surface();
  if (!Ddi<PFN_DrvStartPage>(INDEX_DrvStartPage)(pso)) return FALSE;
  POINTL origin{};
  if (!Ddi<PFN_DrvStartBanding>(INDEX_DrvStartBanding)(pso, &origin)) return FALSE;
  auto nextBand = Ddi<PFN_DrvNextBand>(INDEX_DrvNextBand);
  // A plug-in that does not pass the page's end on is not followed past the
  // page's last band.
  for (size_t drawn = 0, bands = BandCount(device_.plan); drawn < bands; ++drawn) {
    // An origin of (-1, -1) marks the end of the page. A plug-in may set it before the planned
    // bands are used up, and the page still counts as printed.
    if (origin.x == -1 && origin.y == -1) return TRUE;
    DrawBand(page);
    if (!nextBand(pso, &origin)) return FALSE;
  }
  // After the last planned band the page succeeds only if the end mark has arrived.
  return origin.x == -1 && origin.y == -1;
}

void PrintJob::DrawBand(PageSource& page) {
  BandSurface& surface = *device_.surface;
  // The band comes from device_.band, not from the loop's count in PrintBands, so the two need not
  // agree.
  RECTL band = *device_.plan.Band(device_.band);
  if (surface.BitsPerPixel() == 24) {
    // A page that holds the band's rows as the surface would lends them:
    // the plug-in reads them, and clears them, in place.
    BYTE* rows = page.Rows(band, surface.Stride());
    // Called with null as well, so that rows lent for the band before are not still in use when
    // Draw writes through Row.
    surface.Use(rows);
    if (rows == nullptr) page.Draw(band, surface.Row(0), surface.Stride());
    return;
  }
  DrawOneBit(page, band, 0);
}

// With several strips, the page's Rows and Draw are called from several threads at once, so a
// PageSource must allow that. firstRow is the surface row that receives the area's top row.
void PrintJob::DrawOneBit(PageSource& page, const RECTL& area, LONG firstRow) {
  const LONG rows = area.bottom - area.top;
  // A whole page or a large band is cut into strips of rows, each drawn and
  // halftoned by a thread of its own; a thread that cannot be had leaves
  // its strip to this one.
  const LONG count = rows >= kRowsForStrips ? static_cast<LONG>(strips_.size()) : 1;
  // Rounded up so that the strips cover every row: 257 rows give strips of 65, 65, 65 and 62, the
  // last cut short by the min below.
  const LONG perStrip = count > 0 ? (rows + count - 1) / count : rows;
  std::mutex failed;
  std::exception_ptr failure;
  const auto drawStrip = [&](LONG s) {
    const LONG top = area.top + s * perStrip;
    try {
      DrawOneBitRows(page, {area.left, top, area.right, std::min(area.bottom, top + perStrip)},
                     firstRow + s * perStrip, strips_[static_cast<size_t>(s)]);
    } catch (...) {
      std::lock_guard lock(failed);
      // Only the first failure is kept. An exception that left a helper thread would end the
      // process.
      if (!failure) failure = std::current_exception();
    }
  };
  std::vector<std::thread> helpers;
  // The second test drops strips that would start past the last row.
  for (LONG s = 1; s < count && s * perStrip < rows; ++s) {
    try {
      helpers.emplace_back(drawStrip, s);
    } catch (const std::exception&) {
      drawStrip(s);
    }
  }
  drawStrip(0);
  // The helpers use this function's locals by reference, so they must all finish before it returns
  // or rethrows.
  for (std::thread& helper : helpers) helper.join();
  if (failure) std::rethrow_exception(failure);
}

void PrintJob::DrawOneBitRows(PageSource& page, const RECTL& area, LONG firstRow, OneBitStrip& strip) {
  BandSurface& surface = *device_.surface;
  const LONG width = area.right - area.left;
  const LONG stride = SurfaceStride(width, 24);
  // Room for one row, kept in the strip so that later calls can reuse the memory.
  strip.scratch.resize(static_cast<size_t>(stride));
  for (LONG y = area.top; y < area.bottom; ++y) {
    const RECTL row{area.left, y, area.right, y + 1};
    const BYTE* rgb = page.Rows(row, stride);
    // Null means the page has no row to lend, so it draws into the scratch row instead.
    if (rgb == nullptr) {
      page.Draw(row, strip.scratch.data(), stride);
      rgb = strip.scratch.data();
    }
    // The halftone gets page coordinates, while the surface counts from its own first row: in a
    // band that starts at page row 512 with firstRow 0, page row 515 goes to surface row 3.
    strip.halftone.Row(rgb, width, area.left, y, surface.Row(firstRow + y - area.top));
  }
}

BOOL PrintJob::PrintUnbandedPage(PageSource& page) {
  SURFOBJ* pso = device_.surface->Surface();
  if (!Ddi<PFN_DrvStartPage>(INDEX_DrvStartPage)(pso)) return FALSE;
  // The plug-in may have used the surface's memory for its own bytes.
  const SIZEL size = device_.plan.page;
  // Done after StartPage and before drawing, so the page is drawn on a surface of full page size.
  device_.surface->Resize(size);
  DrawOneBit(page, {0, 0, size.cx, size.cy}, 0);
  return Ddi<PFN_DrvSendPage>(INDEX_DrvSendPage)(pso);
}
