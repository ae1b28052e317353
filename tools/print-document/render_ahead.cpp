#include "tools/print-document/render_ahead.h"

#include <algorithm>
#include <system_error>

RenderAhead::RenderAhead(const Document& document, int workers, int count, LONG dpi, SIZEL printable)
    : document_(document), count_(count), dpi_(dpi), printable_(printable) {
  workers = std::clamp(workers, 1, std::max(count, 1));
  if (workers == 1) return;
  waiting_.resize(static_cast<size_t>(workers));
  // The first worker renders from the caller's opening. A further opening
  // or a thread that cannot be had only leaves the pool smaller; without
  // any worker, pages are rendered when they are asked for.
  try {
    workers_.emplace_back([this] { Work(document_); });
    for (int i = 1; i < workers; ++i) {
      std::string ignored;
      std::unique_ptr<Document> opening = document.Reopen(&ignored);
      if (opening == nullptr) break;
      const Document* own = opening.get();
      openings_.push_back(std::move(opening));
      workers_.emplace_back([this, own] { Work(*own); });
    }
  } catch (const std::system_error&) {
  }
}

RenderAhead::~RenderAhead() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

RenderAhead::Rendered RenderAhead::Render(const Document& document, int k) {
  Rendered rendered;
  rendered.ready = true;
  rendered.raster = document.RenderPage(k % document.PageCount(), dpi_, printable_, buffers_.Take(), &rendered.error);
  return rendered;
}

void RenderAhead::Work(const Document& document) {
  std::unique_lock lock(mutex_);
  const int slots = static_cast<int>(waiting_.size());
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || claimed_ == count_ || claimed_ < handed_ + slots; });
    if (stopping_ || claimed_ == count_) return;
    const int k = claimed_++;
    lock.unlock();
    Rendered rendered = Render(document, k);
    lock.lock();
    waiting_[static_cast<size_t>(k % slots)] = std::move(rendered);
    changed_.notify_all();
  }
}

std::optional<Raster> RenderAhead::Next(std::string* error) {
  Rendered rendered;
  if (workers_.empty()) {
    rendered = Render(document_, handed_++);
  } else {
    std::unique_lock lock(mutex_);
    Rendered& slot = waiting_[static_cast<size_t>(handed_) % waiting_.size()];
    changed_.wait(lock, [&] { return slot.ready; });
    rendered = std::move(slot);
    slot = Rendered{};
    ++handed_;
    changed_.notify_all();
  }
  if (!rendered.raster) *error = rendered.error;
  return std::move(rendered.raster);
}
