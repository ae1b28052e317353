// Halftoning of a whole A4 page at 600 dpi (4960 x 7016 pixels) band by
// band, as the band capture does it: a mostly white page with text-like
// marks, and a page of full-colour pictures; on the calling thread alone
// and shared with the band helpers (argument 1). Beside them the bound for
// one thread: one pass over the same bytes (a copy of each band). The same
// pages halftoned row by row by the host, as Unidrv does for an unbanded
// page, with the plug-in's matrix as the device's pattern.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "drv2k/band/band_workers.h"

#include "drv2k/band/halftone_band.h"
#include "drv2k/band/threshold_matrix.h"
#include "platform/unidrv/sim/halftone.h"
#include "platform/unidrv/sim/surface.h"

namespace {

constexpr int kWidth = 4960;
constexpr int kBandRows = 128;
constexpr int kBands = 55;  // 7040 rows
const size_t kStride = static_cast<size_t>((kWidth * 3 + 3) / 4 * 4);

// Marks: short dark runs on about one row in four, white elsewhere.
std::vector<BYTE> TextBand() {
  std::vector<BYTE> band(kStride * kBandRows, 0xFF);
  for (int y = 0; y < kBandRows; y += 4)
    for (int x = 100; x + 24 < kWidth; x += 160)
      for (int k = 0; k < 24; ++k) band[static_cast<size_t>(y) * kStride + 3 * static_cast<size_t>(x + k)] = 0x20;
  return band;
}

std::vector<BYTE> PictureBand() {
  std::vector<BYTE> band(kStride * kBandRows);
  for (size_t i = 0; i < band.size(); ++i) band[i] = static_cast<BYTE>(i * 2654435761u >> 11);
  return band;
}

void HalftonePage(benchmark::State& state, const std::vector<BYTE>& band, bool landscape, SHORT brightness) {
  const ThresholdMatrix matrix = BuildThresholdMatrix(brightness, 600);
  const BandSource source{band.data(), kStride, kWidth, kBandRows, kBandRows};
  const BandWorkRunner run = state.range(0) != 0 ? ShareBandWork : RunAlone;
  for (auto _ : state) {
    HalftonePhase phase;
    for (int b = 0; b < kBands; ++b) {
      BandRows rows = HalftoneColorBand(source, landscape, matrix, phase, run);
      benchmark::DoNotOptimize(rows.bytes.data());
      AdvanceHalftonePhase(phase, kBandRows, matrix);
    }
  }
}

void HostHalftonePage(benchmark::State& state, const std::vector<BYTE>& band, SHORT brightness) {
  ThresholdMatrix matrix = BuildThresholdMatrix(brightness, 600);
  GDIINFO gdi{};
  gdi.ulHTPatternSize = HT_PATSIZE_USER;
  gdi.pHTPatA = matrix.cells.data();
  gdi.cxHTPat = static_cast<ULONG>(matrix.width);
  gdi.cyHTPat = static_cast<ULONG>(matrix.height);
  OneBitHalftone halftone(gdi);
  std::vector<BYTE> bits(static_cast<size_t>(SurfaceStride(kWidth, 1)) * kBandRows);
  for (auto _ : state) {
    for (int b = 0; b < kBands; ++b)
      for (int y = 0; y < kBandRows; ++y)
        halftone.Row(band.data() + static_cast<size_t>(y) * kStride, kWidth, 0, b * kBandRows + y,
                     bits.data() + static_cast<size_t>(y) * static_cast<size_t>(SurfaceStride(kWidth, 1)));
    benchmark::DoNotOptimize(bits.data());
  }
}

// One pass over each band's bytes: a copy into memory of its own.
void CopyPage(benchmark::State& state, const std::vector<BYTE>& band) {
  std::vector<BYTE> copy(band.size());
  for (auto _ : state) {
    for (int b = 0; b < kBands; ++b) {
      std::memcpy(copy.data(), band.data(), band.size());
      benchmark::DoNotOptimize(copy.data());
    }
  }
}

void BM_CopyTextPage(benchmark::State& state) { CopyPage(state, TextBand()); }
void BM_CopyPicturePage(benchmark::State& state) { CopyPage(state, PictureBand()); }
void BM_HalftoneTextPortrait(benchmark::State& state) { HalftonePage(state, TextBand(), false, 0); }
void BM_HostHalftoneTextPortrait(benchmark::State& state) { HostHalftonePage(state, TextBand(), 0); }
void BM_HostHalftonePicturePortrait(benchmark::State& state) { HostHalftonePage(state, PictureBand(), 3); }
void BM_HalftoneTextLandscape(benchmark::State& state) { HalftonePage(state, TextBand(), true, 0); }
void BM_HalftonePicturePortrait(benchmark::State& state) { HalftonePage(state, PictureBand(), false, 3); }
void BM_HalftonePictureLandscape(benchmark::State& state) { HalftonePage(state, PictureBand(), true, 3); }

BENCHMARK(BM_CopyTextPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HalftoneTextPortrait)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HalftoneTextLandscape)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyPicturePage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HalftonePicturePortrait)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HalftonePictureLandscape)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostHalftoneTextPortrait)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostHalftonePicturePortrait)->Unit(benchmark::kMillisecond);

}  // namespace
