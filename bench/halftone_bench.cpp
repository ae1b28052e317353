// Halftoning of a whole A4 page at 600 dpi (4960 x 7016 pixels) band by
// band, as the band capture does it: a mostly white page with text-like
// marks, and a page of full-colour pictures. The same pages halftoned row
// by row by the host, as Unidrv does for an unbanded page, with the
// plug-in's matrix as the device's pattern: the two cost the same per pixel.
#include <benchmark/benchmark.h>

#include <vector>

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
  for (auto _ : state) {
    HalftonePhase phase;
    for (int b = 0; b < kBands; ++b) {
      BandRows rows = HalftoneColorBand(source, landscape, matrix, phase);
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

void BM_HalftoneTextPortrait(benchmark::State& state) { HalftonePage(state, TextBand(), false, 0); }
void BM_HostHalftoneTextPortrait(benchmark::State& state) { HostHalftonePage(state, TextBand(), 0); }
void BM_HostHalftonePicturePortrait(benchmark::State& state) { HostHalftonePage(state, PictureBand(), 3); }
void BM_HalftoneTextLandscape(benchmark::State& state) { HalftonePage(state, TextBand(), true, 0); }
void BM_HalftonePicturePortrait(benchmark::State& state) { HalftonePage(state, PictureBand(), false, 3); }
void BM_HalftonePictureLandscape(benchmark::State& state) { HalftonePage(state, PictureBand(), true, 3); }

BENCHMARK(BM_HalftoneTextPortrait)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HalftoneTextLandscape)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HalftonePicturePortrait)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HalftonePictureLandscape)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostHalftoneTextPortrait)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostHalftonePicturePortrait)->Unit(benchmark::kMillisecond);

}  // namespace
