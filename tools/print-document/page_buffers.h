// Page-sized buffers that rendered pages are drawn into, reused from page to
// page so that no page costs a fresh, zeroed allocation of its size.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "platform/win/types.h"

using PageBuffer = std::vector<BYTE>;

class PageBufferPool {
 public:
  // A buffer of the pool (a new one when all are in use); it goes back to
  // the pool when the last holder lets go of it, even after the pool is gone.
  std::shared_ptr<PageBuffer> Take();

 private:
  struct Shelf {
    std::mutex mutex;
    std::vector<std::unique_ptr<PageBuffer>> free;
  };
  std::shared_ptr<Shelf> shelf_ = std::make_shared<Shelf>();
};
