// Renders a document's pages ahead of the one thread that prints them: a
// pool of workers, each with its own opening of the document and its own
// renderer, hands the rendered pages over strictly in page order. A worker
// renders its next page once the printing thread has let go of its last,
// so each renderer's page memory serves page after page, and memory grows
// with the workers, not with the document.
//
// The first page is rendered on the printing thread. From the second on,
// the pool grows one worker at a time, each only when the memory a
// renderer holds (and its thread's own) is free beside what the printing
// thread needs for a page, measured once a page has been printed. A page that cannot get its memory is taken from
// its worker, which stops and lets go of its renderer's memory, and goes
// to another with the pages rendered ahead of it given back, so that fewer
// pages are in flight; once no worker is left, the printing thread renders
// the pages itself, as with one worker, and only then does a page fail for
// want of memory.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tools/print-document/document.h"

struct RenderMemory {
  size_t printing = 0;  // what the printing thread needs for a page, kept free
  // Whether that many bytes can be had now; none: whatever is asked.
  std::function<bool(size_t bytes)> free;
};

class RenderAhead {
 public:
  // Prints `count` pages: page k of the print is page k modulo the
  // document's page count (copies repeat the document). With one worker,
  // or none that has room, each page is rendered when it is asked for, on
  // the caller's thread.
  // The document outlives the RenderAhead.
  RenderAhead(const Document& document, int workers, int count, LONG dpi, SIZEL printable, RenderMemory memory = {});
  ~RenderAhead();
  RenderAhead(const RenderAhead&) = delete;
  RenderAhead& operator=(const RenderAhead&) = delete;

  // The next page of the print; nothing, with the reason in *error, when it
  // could not be rendered. The caller lets go of each page (every copy of
  // its Raster) before it asks for the next, and before the RenderAhead is
  // gone.
  std::optional<Raster> Next(std::string* error);

 private:
  struct Rendered {
    bool ready = false;
    std::optional<Raster> raster;
    RenderFailure failure;
  };
  struct Worker {
    std::unique_ptr<PageRenderer> renderer;
    bool lent = false;      // the printing thread holds, or is yet to take, the page it rendered last
    bool busy = false;      // rendering a page
    bool sized = false;     // has rendered a page: its memory is in use
    bool stopped = false;   // gave its page back for want of memory
  };

  Rendered Render(PageRenderer& renderer, int k) const;
  void Work(Worker& worker);
  // Starts another worker when its memory is free; false when it does not.
  bool StartWorker();
  // Another worker, when every worker started has its memory in use.
  void Grow();
  // When page k was given back and no worker is free to render it, takes
  // back the pages rendered ahead of it, which frees their workers; the
  // caller lets go of them once it lets go of the mutex, which it holds.
  void FreeWorkersFor(int k, std::vector<Rendered>* dropped);
  bool Unclaimed() const { return !givenBack_.empty() || claimed_ < count_; }
  // An owner for a page the worker rendered that gives the worker its
  // renderer back once the last holder of the page lets go.
  std::shared_ptr<const void> LentBy(Worker& worker, std::shared_ptr<const void> owner);

  const Document& document_;  // the caller's opening
  const int pages_;            // of the document
  const int count_;
  const LONG dpi_;
  const SIZEL printable_;
  const int wanted_;
  const size_t pageMemory_;  // a renderer's
  const RenderMemory memory_;
  std::vector<std::unique_ptr<Document>> openings_;
  std::unique_ptr<PageRenderer> own_;  // the printing thread's, once no worker is left

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::unique_ptr<Worker>> workers_;  // the first renders from the caller's opening
  std::vector<Rendered> waiting_;                 // page k waits in slot k % size
  std::vector<int> givenBack_;                    // pages to be rendered again, before new ones
  int claimed_ = 0;                               // pages a worker has taken up
  int handed_ = 0;                                // pages handed to the printing thread
  int started_ = 0;
  int alive_ = 0;        // started and not stopped
  bool shrunk_ = false;  // a page went without memory, or a worker could not start: the pool grows no more
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};
