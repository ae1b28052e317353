// The watermark files: the reduction of a drawn A4 surface to one bit, on
// a white surface and on one covered with fine gray and black, and whole
// files written as the dialog does (A4 at 600 dpi with the default text and
// with a long one, and A4 at 1200 dpi).
#include <benchmark/benchmark.h>

#include <vector>

#include "common/oemdev_settings.h"
#include "common/text_units.h"
#include "drv2kui/watermark/watermark_bitmaps.h"
#include "drv2kui/watermark/watermark_reduce.h"
#include "platform/win/files.h"
#include "platform/win/sim/testing.h"

namespace {

constexpr LONG kWidth = 4960;
constexpr LONG kHeight = 7008;

void Reduce(benchmark::State& state, const std::vector<BYTE>& surface) {
  std::vector<BYTE> image(WaterMarkRowBytes(kWidth) * kHeight);
  for (auto _ : state) {
    std::fill(image.begin(), image.end(), 0);
    ReduceWaterMark(surface, kWidth, kHeight, WaterMarkOrder::Turned, image);
    benchmark::DoNotOptimize(image.data());
  }
}

void BM_ReduceWhiteA4(benchmark::State& state) {
  Reduce(state, std::vector<BYTE>(WaterMarkSurfaceBytes(kWidth, kHeight), 0xFF));
}

void BM_ReduceDenseA4(benchmark::State& state) {
  std::vector<BYTE> surface(WaterMarkSurfaceBytes(kWidth, kHeight));
  for (size_t i = 0; i < surface.size(); ++i) surface[i] = static_cast<BYTE>((i * 37) % 251);
  Reduce(state, surface);
}

void WriteFile(benchmark::State& state, int (*writer)(WPARAM, const OEMDEV*, StagedFiles&), const char16_t* text) {
  ScopedMachineRoot root;
  CreateDirectoryW(u"C:\\Program Files (x86)\\VK", nullptr);
  CreateDirectoryW(u"C:\\Program Files (x86)\\VK\\D4710LW", nullptr);
  OEMDEV dev;
  SetFactoryDefaults(dev);
  SetFieldText(dev.wm.text, text);
  for (auto _ : state) {
    StagedFiles files;
    if (writer(0, &dev, files) != 1 || !files.PutInPlace()) state.SkipWithError("the file was not written");
  }
}

void BM_SaveVA4Default(benchmark::State& state) { WriteFile(state, SaveWaterMarkVA4, u"Confidential"); }
void BM_SaveVA4Long(benchmark::State& state) { WriteFile(state, SaveWaterMarkVA4, u"Do not copy - draft 12"); }
void BM_SaveA4At1200(benchmark::State& state) { WriteFile(state, SaveWaterMarkA4_1200, u"Confidential"); }

}  // namespace

BENCHMARK(BM_ReduceWhiteA4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReduceDenseA4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveVA4Default)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveVA4Long)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveA4At1200)->Unit(benchmark::kMillisecond);
