// The page transforms on a whole A4 page at 600 dpi (4760 x 6814 pixels), the
// size both page paths handle for every page.
#include <benchmark/benchmark.h>

#include <vector>

#include "drv2k/page/transforms_poster.h"
#include "drv2k/page/transforms_rotate.h"
#include "drv2k/page/transforms_zoom.h"

namespace {

constexpr int kWidth = 4760;
constexpr int kHeight = 6814;
const int kRowLength = static_cast<int>(PaddedRowLength(kWidth));

// Text-like content: short runs of black in a mostly white page.
std::vector<BYTE> SamplePage() {
  std::vector<BYTE> page(static_cast<size_t>(kRowLength) * kHeight);
  // The product scrambles the index in a fixed way, so every run gets the same page, with about
  // one byte in five set: index 0 gives 0x3C, index 1 gives 324027, remainder 2, and stays 0x00.
  for (size_t i = 0; i < page.size(); ++i) page[i] = (i * 2654435761u >> 13) % 5 == 0 ? 0x3C : 0x00;
  return page;
}

void BM_ZoomBanded(benchmark::State& state) {
  const int ratio = static_cast<int>(state.range(0));
  const std::vector<BYTE> source = SamplePage();
  // Allocated and zeroed before the loop, so neither cost enters the timing.
  std::vector<BYTE> destination(source.size());
  for (auto _ : state) {
    // The ratio is a percentage: 70 asks for 3332 x 4769 pixels and 150 for 7140 x 10221, while
    // the destination buffer keeps the page's size and row length at every ratio.
    Zooming_Page_Banded(source.data(), kWidth, kHeight, kRowLength, destination.data(), kWidth * ratio / 100,
                        kHeight * ratio / 100, kRowLength, kWidth, kHeight, ratio, ratio, FALSE);
    benchmark::DoNotOptimize(destination.data());
  }
}
BENCHMARK(BM_ZoomBanded)->Arg(50)->Arg(70)->Arg(100)->Arg(150)->Unit(benchmark::kMillisecond);

void BM_Rotate090(benchmark::State& state) {
  const std::vector<BYTE> source = SamplePage();
  // A quarter turn swaps the sides: the destination has kWidth rows of kHeight pixels, so its row
  // length is padded from kHeight.
  const int turnedRowLength = static_cast<int>(PaddedRowLength(kHeight));
  std::vector<BYTE> destination(static_cast<size_t>(turnedRowLength) * kWidth);
  for (auto _ : state) {
    Rotate_090_do(source.data(), kWidth, kHeight, kRowLength, destination.data(), kHeight, kWidth, turnedRowLength,
                  PixelConvention::Unbanded);
    benchmark::DoNotOptimize(destination.data());
  }
}
BENCHMARK(BM_Rotate090)->Unit(benchmark::kMillisecond);

// The page is both input and output, so each iteration works on the result of the one before and
// no copy is timed.
void BM_HalfTurnInPlace(benchmark::State& state) {
  std::vector<BYTE> page = SamplePage();
  for (auto _ : state) {
    Image_head2back_Color(page.data(), kWidth, kHeight);
    benchmark::DoNotOptimize(page.data());
  }
}
BENCHMARK(BM_HalfTurnInPlace)->Unit(benchmark::kMillisecond);

void BM_PosterTile(benchmark::State& state) {
  const std::vector<BYTE> source = SamplePage();
  std::vector<BYTE> destination(source.size());
  for (auto _ : state) {
    PosterImage(source.data(), kWidth, kHeight, kRowLength, destination.data(), kWidth, kHeight, kRowLength, 1, 4,
                false, PixelConvention::Unbanded);
    benchmark::DoNotOptimize(destination.data());
  }
}
BENCHMARK(BM_PosterTile)->Unit(benchmark::kMillisecond);

}  // namespace
