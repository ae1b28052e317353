#include "tools/print-document/page_buffers.h"

std::shared_ptr<PageBuffer> PageBufferPool::Take() {
  std::unique_ptr<PageBuffer> buffer;
  {
    std::lock_guard lock(shelf_->mutex);
    if (!shelf_->free.empty()) {
      buffer = std::move(shelf_->free.back());
      shelf_->free.pop_back();
    }
  }
  if (buffer == nullptr) buffer = std::make_unique<PageBuffer>();
  return std::shared_ptr<PageBuffer>(buffer.release(), [shelf = shelf_](PageBuffer* returned) {
    std::lock_guard lock(shelf->mutex);
    shelf->free.emplace_back(returned);
  });
}
