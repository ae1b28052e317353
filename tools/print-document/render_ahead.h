// Renders a document's pages ahead of the one thread that prints them: a
// pool of workers, each with its own opening of the document and its own
// renderer, hands the rendered pages over strictly in page order. A worker
// renders its next page once the printing thread has let go of its last,
// so each renderer's page memory serves page after page, and memory grows
// with the workers, not with the document.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tools/print-document/document.h"

class RenderAhead {
 public:
  // Prints `count` pages: page k of the print is page k modulo the
  // document's page count (copies repeat the document). With one worker,
  // each page is rendered when it is asked for, on the caller's thread.
  RenderAhead(const Document& document, int workers, int count, LONG dpi, SIZEL printable);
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
    std::string error;
  };
  struct Worker {
    std::unique_ptr<PageRenderer> renderer;
    bool lent = false;  // the printing thread holds the page it rendered last
  };

  Rendered Render(Worker& worker, int k);
  void Work(Worker& worker);
  // An owner for a page the worker rendered that gives the worker its
  // renderer back once the last holder of the page lets go.
  std::shared_ptr<const void> LentBy(Worker& worker, std::shared_ptr<const void> owner);

  const int pages_;  // of the document
  const int count_;
  const LONG dpi_;
  const SIZEL printable_;
  std::vector<std::unique_ptr<Document>> openings_;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::unique_ptr<Worker>> workers_;  // one only: pages are rendered on the caller's thread
  std::vector<Rendered> waiting_;                 // page k waits in slot k % size
  int claimed_ = 0;                               // pages a worker has taken up
  int handed_ = 0;                                // pages handed to the printing thread
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};
