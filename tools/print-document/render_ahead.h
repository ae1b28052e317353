// Renders a document's pages ahead of the one thread that prints them: a
// pool of workers, each with its own opening of the document, hands the
// rendered pages over strictly in page order. At most as many pages as
// there are workers wait or are being rendered, so memory grows with the
// workers, not with the document.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tools/print-document/document.h"
#include "tools/print-document/page_buffers.h"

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
  // could not be rendered.
  std::optional<Raster> Next(std::string* error);

 private:
  struct Rendered {
    bool ready = false;
    std::optional<Raster> raster;
    std::string error;
  };

  Rendered Render(const Document& document, int k);
  void Work(const Document& document);

  const Document& document_;
  const int count_;
  const LONG dpi_;
  const SIZEL printable_;
  PageBufferPool buffers_;
  std::vector<std::unique_ptr<Document>> openings_;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Rendered> waiting_;  // page k waits in slot k % size
  int claimed_ = 0;                // pages a worker has taken up
  int handed_ = 0;                 // pages handed to the printing thread
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};
