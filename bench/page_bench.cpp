// A 600-dpi A4 page of a typical text document (the sample document's first
// page, rendered with poppler): halftoning it to one bit band by band, JBIG
// encoding of the one-bit page, and the whole page printed through the
// render plug-in as the host drives it, banded and unbanded (argument 1);
// the same for a dense page, an even mid-gray that halftones to dots
// everywhere. Run from the repository root, or with D47_SOURCE_DIR naming it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "common/product.h"
#include "drv2k/band/halftone_band.h"
#include "drv2k/band/threshold_matrix.h"
#include "drv2k/com/dllentry.h"
#include "drv2k/jobstream/jbig_encode.h"
#include "platform/unidrv/sim/plugin_host.h"
#include "platform/unidrv/sim/print_job.h"
#include "platform/unidrv/sim/surface.h"
#include "platform/win/sim/testing.h"
#include "tools/print-document/document.h"
#include "tools/print-document/job_settings.h"

namespace {

constexpr LONG kDpi = 600;
constexpr LONG kPageWidth = 4960;  // A4 printable at 600 dpi
constexpr LONG kPageHeight = 7008;

// The sample's first page as the host draws it: 24 bits, cropped to the
// printable page.
struct SamplePage {
  std::vector<BYTE> rgb;
  LONG stride = SurfaceStride(kPageWidth, 24);
};

const SamplePage* Sample() {
  static std::optional<SamplePage> page = []() -> std::optional<SamplePage> {
    // D47_SOURCE_DIR points at another checkout; the build's own sources are the default.
    const char* source = std::getenv("D47_SOURCE_DIR");
    const std::string folder = source != nullptr && *source != '\0' ? source : D47_SOURCE_FOLDER;
    std::string error;
    auto document = OpenDocument(folder + "/tests/fixtures/sample.pdf", &error);
    std::unique_ptr<PageRenderer> renderer = document != nullptr ? document->Renderer() : nullptr;
    RenderFailure failure;
    std::optional<Raster> raster =
        renderer != nullptr ? renderer->Render(0, kDpi, {kPageWidth, kPageHeight}, &failure) : std::nullopt;
    if (!raster) return std::nullopt;
    SamplePage sample;
    sample.rgb.resize(static_cast<size_t>(sample.stride) * kPageHeight);
    RasterPage(std::move(*raster)).Draw({0, 0, kPageWidth, kPageHeight}, sample.rgb.data(), sample.stride);
    return sample;
  }();
  return page ? &*page : nullptr;
}

BandRows HalftoneWholePage(const SamplePage& page, int bandRows, const ThresholdMatrix& matrix) {
  BandRows all;
  HalftonePhase phase;
  for (int top = 0; top < kPageHeight; top += bandRows) {
    int rows = std::min<int>(bandRows, kPageHeight - top);
    BandSource band{page.rgb.data() + static_cast<size_t>(top) * page.stride, static_cast<size_t>(page.stride),
                    kPageWidth, rows, rows};
    BandRows out = HalftoneColorBand(band, false, matrix, phase);
    all.rowLength = out.rowLength;
    all.rows += out.rows;
    all.bytes.insert(all.bytes.end(), out.bytes.begin(), out.bytes.end());
    AdvanceHalftonePhase(phase, rows, matrix);
  }
  return all;
}

void BM_HalftoneTextPage(benchmark::State& state) {
  const SamplePage* page = Sample();
  if (page == nullptr) return state.SkipWithError("the sample document cannot be rendered");
  const ThresholdMatrix matrix = BuildThresholdMatrix(0, kDpi);
  const int bandRows = DefaultBandSize({kPageWidth, kPageHeight}, false, 24);
  for (auto _ : state) benchmark::DoNotOptimize(HalftoneWholePage(*page, bandRows, matrix).bytes.data());
}

void BM_JbigEncodeTextPage(benchmark::State& state) {
  const SamplePage* page = Sample();
  if (page == nullptr) return state.SkipWithError("the sample document cannot be rendered");
  const BandRows bits = HalftoneWholePage(*page, kPageHeight, BuildThresholdMatrix(0, kDpi));
  size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    EncodeJbig(bits.bytes.data(), kPageWidth, kPageHeight, [&](const BYTE*, size_t n) { bytes += n; });
  }
  state.counters["jbig_bytes"] = static_cast<double>(bytes);
}

// The page printed through the plug-in, banded or (unbanded) sent whole.
void PrintThroughPlugin(benchmark::State& state, const std::vector<BYTE>& rgb, LONG stride, bool unbanded) {
  ScopedMachineRoot root;
  IClassFactory* factory = nullptr;
  IPrintOemUni* plugin = nullptr;
  DllGetClassObject(CLSID_OEMRENDER, IID_IClassFactory, reinterpret_cast<void**>(&factory));
  factory->CreateInstance(nullptr, IID_IPrintOemUni, reinterpret_cast<void**>(&plugin));
  factory->Release();
  HostDriverServices services;
  plugin->PublishDriverInterface(static_cast<IPrintOemDriverUni*>(&services));

  PrintJobSetup setup;
  setup.printerName = kModelName;
  setup.devmode = DefaultDevmode(setup.printerName);
  setup.unbanded = unbanded;
  size_t spooled = 0;
  std::string error;
  {
    auto job = PrintJob::Enable(plugin, std::move(setup), [&](const BYTE*, DWORD n) { spooled += n; }, &error);
    if (job == nullptr) return state.SkipWithError(error.c_str());
    Raster raster{RasterFormat::Rgb, kPageWidth, kPageHeight, static_cast<size_t>(stride), rgb, nullptr};
    RasterPage source(std::move(raster));
    for (auto _ : state) {
      job->StartDoc(u"sample.pdf", 1);
      job->PrintPage(source);
      job->EndDoc();
    }
  }
  plugin->Release();
  state.counters["spooled_bytes_per_page"] = static_cast<double>(spooled) / static_cast<double>(state.iterations());
}

void BM_TextPageThroughPlugin(benchmark::State& state) {
  const SamplePage* page = Sample();
  if (page == nullptr) return state.SkipWithError("the sample document cannot be rendered");
  PrintThroughPlugin(state, page->rgb, page->stride, state.range(0) != 0);
}

void BM_GrayPageThroughPlugin(benchmark::State& state) {
  const LONG stride = SurfaceStride(kPageWidth, 24);
  static const std::vector<BYTE> gray(static_cast<size_t>(stride) * kPageHeight, 0x80);
  PrintThroughPlugin(state, gray, stride, state.range(0) != 0);
}

BENCHMARK(BM_HalftoneTextPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JbigEncodeTextPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextPageThroughPlugin)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrayPageThroughPlugin)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
