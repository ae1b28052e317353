// Pages rendered ahead of the printing thread, each renderer's memory
// serving page after page, and the rows a rendered page lends to the band
// surface.
#include "tools/print-document/render_ahead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/unidrv/sim/surface.h"

namespace {

// What every opening of the counting document shares.
struct Renders {
  std::atomic<int> overPrintedPage{0};  // renders into memory whose last page was still held
};

// A renderer with one byte of page memory, which holds the number of the
// page rendered last.
class CountingRenderer final : public PageRenderer {
 public:
  explicit CountingRenderer(std::shared_ptr<Renders> renders) : renders_(std::move(renders)) {}

  std::optional<Raster> Render(int n, LONG, SIZEL, std::string*) override {
    if (held_->exchange(true)) ++renders_->overPrintedPage;
    page_ = static_cast<BYTE>(n);
    Raster raster;
    raster.format = RasterFormat::Gray;
    raster.width = raster.height = 1;
    raster.stride = 1;
    raster.pixels = {&page_, 1};
    raster.owner = std::shared_ptr<const void>(&page_, [held = held_](const void*) { *held = false; });
    return raster;
  }

 private:
  std::shared_ptr<Renders> renders_;
  std::shared_ptr<std::atomic<bool>> held_ = std::make_shared<std::atomic<bool>>(false);
  BYTE page_ = 0;
};

class CountingDocument final : public Document {
 public:
  CountingDocument(int pages, std::shared_ptr<Renders> renders) : pages_(pages), renders_(std::move(renders)) {}
  int PageCount() const override { return pages_; }
  std::unique_ptr<Document> Reopen(std::string*) const override {
    return std::make_unique<CountingDocument>(pages_, renders_);
  }
  std::unique_ptr<PageRenderer> Renderer() const override { return std::make_unique<CountingRenderer>(renders_); }

 private:
  int pages_;
  std::shared_ptr<Renders> renders_;
};

// Every page comes in order and stays as rendered while the printing
// thread holds it, however many workers render ahead: a worker renders its
// next page only once its last is let go of.
TEST(RenderAhead, APageStaysAsRenderedUntilItIsLetGo) {
  for (int workers : {1, 2, 3, 8}) {
    SCOPED_TRACE(std::to_string(workers) + " workers");
    auto renders = std::make_shared<Renders>();
    CountingDocument document(5, renders);
    RenderAhead ahead(document, workers, 30, 600, {1, 1});
    for (int k = 0; k < 30; ++k) {
      std::string error;
      std::optional<Raster> page = ahead.Next(&error);
      ASSERT_TRUE(page) << error;
      EXPECT_EQ(page->pixels[0], k % 5) << "page " << k;
      // Printing takes a while: the other threads get to run meanwhile.
      for (int i = 0; i < 200; ++i) std::this_thread::yield();
      EXPECT_EQ(page->pixels[0], k % 5) << "page " << k << " changed while printed";
    }
    EXPECT_EQ(renders->overPrintedPage, 0);
  }
}

struct LendCase {
  const char* name;
  RasterFormat format;
  bool writable;
  RECTL area;
  LONG stride;
  int firstRow;  // of the rows lent; -1: none
};

class LentRows : public ::testing::TestWithParam<LendCase> {};

// A rendered page lends its rows where they lie as the surface's would and
// may be written over: 24 bits a pixel, whole rows of the page's width,
// the surface's stride, inside the page. A file's pixels are only read.
TEST_P(LentRows, OnlyWholeWritableRowsLaidOutAsTheSurfaces) {
  const LendCase& c = GetParam();
  constexpr LONG kWidth = 5, kHeight = 4;
  const size_t stride = static_cast<size_t>(SurfaceStride(kWidth, 24));
  std::vector<BYTE> pixels(stride * kHeight);
  Raster raster;
  raster.format = c.format;
  raster.width = kWidth;
  raster.height = kHeight;
  raster.stride = stride;
  raster.pixels = pixels;
  raster.writable = c.writable ? pixels.data() : nullptr;
  RasterPage page(raster);
  BYTE* rows = page.Rows(c.area, c.stride);
  if (c.firstRow < 0) {
    EXPECT_EQ(rows, nullptr);
  } else {
    EXPECT_EQ(rows, pixels.data() + static_cast<size_t>(c.firstRow) * stride);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LentRows,
    ::testing::Values(LendCase{"WholeRows", RasterFormat::Rgb, true, {0, 1, 5, 3}, 16, 1},
                      LendCase{"ToTheLastRow", RasterFormat::Rgb, true, {0, 3, 5, 4}, 16, 3},
                      LendCase{"PastTheLastRow", RasterFormat::Rgb, true, {0, 3, 5, 5}, 16, -1},
                      LendCase{"NotFromTheLeftEdge", RasterFormat::Rgb, true, {1, 0, 5, 2}, 16, -1},
                      LendCase{"NarrowerThanThePage", RasterFormat::Rgb, true, {0, 0, 4, 2}, 16, -1},
                      LendCase{"AnotherStride", RasterFormat::Rgb, true, {0, 0, 5, 2}, 15, -1},
                      LendCase{"ReadOnlyPixels", RasterFormat::Rgb, false, {0, 1, 5, 2}, 16, -1},
                      LendCase{"GrayPixels", RasterFormat::Gray, true, {0, 0, 5, 2}, 16, -1}),
    [](const ::testing::TestParamInfo<LendCase>& info) { return info.param.name; });

}  // namespace
