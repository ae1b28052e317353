#include "tools/print-document/render_ahead.h"

#include <algorithm>
#include <system_error>

#include <pthread.h>

RenderAhead::RenderAhead(const Document& document, int workers, int count, LONG dpi, SIZEL printable)
    : pages_(document.PageCount()), count_(count), dpi_(dpi), printable_(printable) {
  workers = std::clamp(workers, 1, std::max(count, 1));
  workers_.push_back(std::make_unique<Worker>(Worker{document.Renderer()}));
  if (workers == 1) return;
  waiting_.resize(static_cast<size_t>(workers));
  // The first worker renders from the caller's opening. A further opening
  // or a thread that cannot be had only leaves the pool smaller; without
  // any thread, pages are rendered when they are asked for.
  try {
    threads_.emplace_back([this, first = workers_.front().get()] { Work(*first); });
    for (int i = 1; i < workers; ++i) {
      std::string ignored;
      std::unique_ptr<Document> opening = document.Reopen(&ignored);
      if (opening == nullptr) break;
      workers_.push_back(std::make_unique<Worker>(Worker{opening->Renderer()}));
      openings_.push_back(std::move(opening));
      threads_.emplace_back([this, own = workers_.back().get()] { Work(*own); });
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
  for (std::thread& thread : threads_) thread.join();
}

RenderAhead::Rendered RenderAhead::Render(Worker& worker, int k) {
  Rendered rendered;
  rendered.ready = true;
  rendered.raster = worker.renderer->Render(k % pages_, dpi_, printable_, &rendered.error);
  return rendered;
}

std::shared_ptr<const void> RenderAhead::LentBy(Worker& worker, std::shared_ptr<const void> owner) {
  const void* held = owner.get();
  return std::shared_ptr<const void>(held, [this, &worker, owner = std::move(owner)](const void*) mutable {
    owner.reset();
    {
      std::lock_guard lock(mutex_);
      worker.lent = false;
    }
    changed_.notify_all();
  });
}

void RenderAhead::Work(Worker& worker) {
  pthread_setname_np(pthread_self(), "page renderer");
  std::unique_lock lock(mutex_);
  const int slots = static_cast<int>(waiting_.size());
  for (;;) {
    changed_.wait(lock, [&] {
      return stopping_ || claimed_ == count_ || (!worker.lent && claimed_ < handed_ + slots);
    });
    if (stopping_ || claimed_ == count_) return;
    const int k = claimed_++;
    lock.unlock();
    Rendered rendered = Render(worker, k);
    if (rendered.raster) rendered.raster->owner = LentBy(worker, std::move(rendered.raster->owner));
    lock.lock();
    worker.lent = rendered.raster.has_value();
    waiting_[static_cast<size_t>(k % slots)] = std::move(rendered);
    changed_.notify_all();
  }
}

std::optional<Raster> RenderAhead::Next(std::string* error) {
  Rendered rendered;
  if (threads_.empty()) {
    rendered = Render(*workers_.front(), handed_++);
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
