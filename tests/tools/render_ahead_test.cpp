// Pages rendered ahead of the printing thread, each renderer's memory
// serving page after page, and the rows a rendered page lends to the band
// surface.
#include "tools/print-document/render_ahead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/unidrv/sim/surface.h"

namespace {

// What every opening of the counting document shares.
struct Renders {
  std::atomic<int> overPrintedPage{0};  // renders into memory whose last page was still held
};

// A page of one gray pixel, its byte the renderer's.
Raster OnePixelPage(const BYTE* pixel) {
  Raster raster;
  raster.format = RasterFormat::Gray;
  raster.width = raster.height = 1;
  raster.stride = 1;
  raster.pixels = {pixel, 1};
  return raster;
}

// A renderer with one byte of page memory, which holds the number of the
// page rendered last.
class CountingRenderer final : public PageRenderer {
 public:
  explicit CountingRenderer(std::shared_ptr<Renders> renders) : renders_(std::move(renders)) {}

  std::optional<Raster> Render(int n, LONG, SIZEL, RenderFailure*) override {
    if (held_->exchange(true)) ++renders_->overPrintedPage;
    page_ = static_cast<BYTE>(n);
    Raster raster = OnePixelPage(&page_);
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
  size_t PageMemory(SIZEL) const override { return 1; }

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

// A machine with room for a number of renderers' page memory. A renderer
// takes its memory when it renders its first page, and gives it back when
// it is gone.
struct Machine {
  std::mutex mutex;
  std::condition_variable rendered;
  int room = 1 << 20;                      // renderers' memory the machine holds
  int held = 0;                            // renderers holding theirs
  int most = 0;                            // the most that ever held it at once
  int pages = 0;                           // pages rendered
  std::thread::id printing;                // the printing thread
  bool onlyThePrintingThreadFits = false;  // a worker's own thread memory is not there
  int waitBeforeFailing = 0;               // pages others render before a page fails for memory
  int pageWithoutMemory = -1;              // a page that finds no memory anywhere
  std::vector<int> renderedOnPrintingThread;
};

class MemoryRenderer final : public PageRenderer {
 public:
  explicit MemoryRenderer(std::shared_ptr<Machine> machine) : machine_(std::move(machine)) {}
  ~MemoryRenderer() override {
    std::lock_guard lock(machine_->mutex);
    if (holding_) --machine_->held;
  }

  std::optional<Raster> Render(int n, LONG, SIZEL, RenderFailure* failure) override {
    std::unique_lock lock(machine_->mutex);
    const bool printingThread = std::this_thread::get_id() == machine_->printing;
    if ((!holding_ && machine_->held == machine_->room) || (machine_->onlyThePrintingThreadFits && !printingThread) ||
        n == machine_->pageWithoutMemory) {
      // Others render on meanwhile, so that pages after this one wait for the printing thread.
      const int until = machine_->pages + machine_->waitBeforeFailing;
      machine_->rendered.wait_for(lock, std::chrono::seconds(10), [&] { return machine_->pages >= until; });
      failure->message = "page " + std::to_string(n + 1) + " has no memory";
      failure->noMemory = true;
      return std::nullopt;
    }
    if (!holding_) machine_->most = std::max(machine_->most, ++machine_->held);
    holding_ = true;
    if (printingThread) machine_->renderedOnPrintingThread.push_back(n);
    ++machine_->pages;
    machine_->rendered.notify_all();
    lock.unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    page_ = static_cast<BYTE>(n);
    return OnePixelPage(&page_);
  }

 private:
  std::shared_ptr<Machine> machine_;
  bool holding_ = false;
  BYTE page_ = 0;
};

class MemoryDocument final : public Document {
 public:
  MemoryDocument(int pages, std::shared_ptr<Machine> machine, size_t pageMemory = 1)
      : pages_(pages), machine_(std::move(machine)), pageMemory_(pageMemory) {}
  int PageCount() const override { return pages_; }
  std::unique_ptr<Document> Reopen(std::string*) const override {
    return std::make_unique<MemoryDocument>(pages_, machine_, pageMemory_);
  }
  std::unique_ptr<PageRenderer> Renderer() const override { return std::make_unique<MemoryRenderer>(machine_); }
  size_t PageMemory(SIZEL) const override { return pageMemory_; }

 private:
  int pages_;
  std::shared_ptr<Machine> machine_;
  size_t pageMemory_;
};

struct MemoryCase {
  const char* name;
  int workers;
  int room;                       // renderers' memory the machine holds
  int roomAsked;                  // renderers the pool is told there is room for
  bool onlyThePrintingThreadFits;
  int waitBeforeFailing;
  int most;                       // renderers that held memory at once, at most
  bool parallel;                  // more than one of them
  bool allOnPrintingThread;
};

void PrintTo(const MemoryCase& c, std::ostream* out) { *out << c.name; }

class RenderMemoryBound : public ::testing::TestWithParam<MemoryCase> {};

// However many renderers fit, every page comes in order and none fails:
// the pool starts a renderer only while the machine says its memory is
// free, and a page that finds no memory after all goes to the renderers
// left (with the pages rendered ahead of it given back, so that they are
// not waited for), and at last to the printing thread itself.
TEST_P(RenderMemoryBound, EveryPageComesInOrderWithTheRenderersThatFit) {
  const MemoryCase& c = GetParam();
  auto machine = std::make_shared<Machine>();
  machine->room = c.room;
  machine->printing = std::this_thread::get_id();
  machine->onlyThePrintingThreadFits = c.onlyThePrintingThreadFits;
  machine->waitBeforeFailing = c.waitBeforeFailing;
  MemoryDocument document(7, machine);
  RenderMemory memory{0, [&](size_t) {
                        std::lock_guard lock(machine->mutex);
                        return machine->held < c.roomAsked;
                      }};
  {
    RenderAhead ahead(document, c.workers, 21, 600, {1, 1}, memory);
    for (int k = 0; k < 21; ++k) {
      std::string error;
      std::optional<Raster> page = ahead.Next(&error);
      ASSERT_TRUE(page) << "page " << k << ": " << error;
      EXPECT_EQ(page->pixels[0], k % 7) << "page " << k;
    }
  }
  EXPECT_LE(machine->most, c.most);
  // More than one renderer, where the machine has room, and a page takes a
  // while to render so that the other threads get to run.
  if (c.parallel) {
    EXPECT_GT(machine->most, 1);
  }
  // The first page is always rendered there, and only it where workers render.
  EXPECT_EQ(machine->renderedOnPrintingThread.size(), c.allOnPrintingThread ? 21u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RenderMemoryBound,
    ::testing::Values(
        // The pool grows while the machine says there is room.
        MemoryCase{"GrowsWhileThereIsRoom", 8, 100, 3, false, 0, 3, true, false},
        MemoryCase{"NoRoomForAWorkerRendersOnThePrintingThread", 8, 100, 0, false, 0, 1, false, true},
        // The machine was wrong: a worker finds no memory for its page.
        MemoryCase{"APageWithoutMemoryGoesToTheRenderersLeft", 8, 2, 100, false, 0, 2, true, false},
        MemoryCase{"PagesRenderedAheadAreGivenBack", 3, 2, 100, false, 2, 2, true, false},
        MemoryCase{"WithNoWorkerLeftThePrintingThreadRenders", 4, 100, 100, true, 0, 1, false, true}),
    [](const ::testing::TestParamInfo<MemoryCase>& info) { return info.param.name; });

// The printing thread's renderer, which rendered the first page, goes on
// in a thread of its own when the thread's memory is free: its page memory
// is in use already and is not asked for twice. A renderer of its own for
// a further thread is not started without its page's memory.
TEST(RenderAhead, TheFirstRendererTakesAThreadWithoutAskingForItsPageAgain) {
  constexpr size_t kPageMemory = size_t{1} << 40;
  auto machine = std::make_shared<Machine>();
  machine->printing = std::this_thread::get_id();
  MemoryDocument document(7, machine, kPageMemory);
  RenderAhead ahead(document, 4, 14, 600, {1, 1}, {0, [](size_t bytes) { return bytes < kPageMemory; }});
  for (int k = 0; k < 14; ++k) {
    std::string error;
    ASSERT_TRUE(ahead.Next(&error)) << error;
  }
  EXPECT_EQ(machine->renderedOnPrintingThread.size(), 1u);
  EXPECT_EQ(machine->most, 1);
}

// What printing a page takes is kept free: no renderer starts whose
// memory would leave too little for it.
TEST(RenderAhead, NoRendererTakesTheMemoryPrintingNeeds) {
  constexpr size_t kPrinting = size_t{1} << 40;
  auto machine = std::make_shared<Machine>();
  machine->printing = std::this_thread::get_id();
  MemoryDocument document(7, machine);
  RenderAhead ahead(document, 4, 14, 600, {1, 1}, {kPrinting, [](size_t bytes) { return bytes < kPrinting; }});
  for (int k = 0; k < 14; ++k) {
    std::string error;
    ASSERT_TRUE(ahead.Next(&error)) << error;
  }
  EXPECT_EQ(machine->renderedOnPrintingThread.size(), 14u);
}

// Only when no renderer is left to find memory for a page does it fail,
// with the renderer's reason, after the pages before it.
TEST(RenderAhead, APageWithoutMemoryAnywhereFailsWithItsReason) {
  for (int workers : {1, 4}) {
    SCOPED_TRACE(std::to_string(workers) + " workers");
    auto machine = std::make_shared<Machine>();
    machine->printing = std::this_thread::get_id();
    machine->pageWithoutMemory = 2;
    MemoryDocument document(5, machine);
    RenderAhead ahead(document, workers, 5, 600, {1, 1});
    std::string error;
    for (int k = 0; k < 2; ++k) ASSERT_TRUE(ahead.Next(&error)) << error;
    EXPECT_FALSE(ahead.Next(&error));
    EXPECT_EQ(error, "page 3 has no memory");
    EXPECT_EQ(machine->renderedOnPrintingThread.size(), workers == 1 ? 2u : 1u);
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
