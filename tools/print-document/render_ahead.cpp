#include "tools/print-document/render_ahead.h"

#include <algorithm>
#include <system_error>

#include <pthread.h>

namespace {

// A worker's own memory beside its renderer's: its thread's stack and the
// arena of 64 MB that the C library maps for the allocations of a thread.
constexpr size_t kThreadMemory = (8 + 64) << 20;

}  // namespace

RenderAhead::RenderAhead(const Document& document, int workers, int count, LONG dpi, SIZEL printable,
                         RenderMemory memory)
    : document_(document),
      pages_(document.PageCount()),
      count_(count),
      dpi_(dpi),
      printable_(printable),
      wanted_(std::clamp(workers, 1, std::max(count, 1))),
      pageMemory_(document.PageMemory(printable)),
      memory_(std::move(memory)) {
  // The first worker renders from the caller's opening; until it starts,
  // pages are rendered on the caller's thread when they are asked for.
  workers_.push_back(std::make_unique<Worker>(Worker{document.Renderer()}));
  if (wanted_ == 1) return;
  waiting_.resize(static_cast<size_t>(wanted_));
  // No more pages are ever given back at once than can be in flight.
  givenBack_.reserve(static_cast<size_t>(wanted_));
}

RenderAhead::~RenderAhead() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

RenderAhead::Rendered RenderAhead::Render(PageRenderer& renderer, int k) const {
  Rendered rendered;
  rendered.ready = true;
  rendered.raster = renderer.Render(k % pages_, dpi_, printable_, &rendered.failure);
  return rendered;
}

bool RenderAhead::StartWorker() {
  // An opening or a thread that cannot be had leaves the pool as it is.
  Worker* worker = workers_.front().get();
  // The caller's renderer has its page memory already once it rendered.
  const size_t pageMemory = started_ == 0 && worker->sized ? 0 : pageMemory_;
  if (memory_.free && !memory_.free(pageMemory + kThreadMemory + memory_.printing)) return false;
  try {
    if (started_ > 0) {
      std::string ignored;
      std::unique_ptr<Document> opening = document_.Reopen(&ignored);
      if (opening == nullptr) throw std::system_error(std::make_error_code(std::errc::io_error), ignored);
      auto another = std::make_unique<Worker>(Worker{opening->Renderer()});
      openings_.push_back(std::move(opening));
      std::lock_guard lock(mutex_);
      workers_.push_back(std::move(another));
      worker = workers_.back().get();
    }
    std::lock_guard lock(mutex_);
    // Held until the thread is there: it waits for the mutex first. The
    // first worker takes up from the pages the caller's thread rendered.
    threads_.emplace_back([this, worker] { Work(*worker); });
    if (started_ == 0) claimed_ = handed_;
    ++started_;
    ++alive_;
    return true;
  } catch (const std::exception&) {
    std::lock_guard lock(mutex_);
    if (worker != workers_.front().get()) worker->stopped = true;
    shrunk_ = true;
    return false;
  }
}

void RenderAhead::Grow() {
  {
    std::lock_guard lock(mutex_);
    // What printing a page and each renderer take is known, and in use,
    // once each renderer has rendered a page (the caller's own first, which
    // has been printed by the time the next is asked for).
    if (wanted_ == 1 || shrunk_ || stopping_ || started_ >= wanted_) return;
    for (const auto& worker : workers_)
      if (!worker->stopped && !worker->sized) return;
  }
  StartWorker();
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
      return stopping_ || !Unclaimed() || (!worker.lent && (!givenBack_.empty() || claimed_ < handed_ + slots));
    });
    if (stopping_ || !Unclaimed()) return;
    int k = 0;
    if (!givenBack_.empty()) {
      auto first = std::min_element(givenBack_.begin(), givenBack_.end());
      k = *first;
      givenBack_.erase(first);
    } else {
      k = claimed_++;
    }
    worker.busy = true;
    lock.unlock();
    Rendered rendered;
    try {
      rendered = Render(*worker.renderer, k);
      if (rendered.raster) rendered.raster->owner = LentBy(worker, std::move(rendered.raster->owner));
    } catch (const std::bad_alloc&) {
      rendered = Rendered{true, std::nullopt, RenderFailure{NoMemoryForPage(k % pages_), true}};
    }
    if (rendered.failure.noMemory) {
      // Fewer pages in flight: this worker lets go of its memory and stops,
      // and its page goes to another, or to the printing thread.
      worker.renderer.reset();
      lock.lock();
      worker.busy = false;
      worker.stopped = true;
      --alive_;
      shrunk_ = true;
      givenBack_.push_back(k);
      changed_.notify_all();
      return;
    }
    lock.lock();
    worker.busy = false;
    worker.sized = true;
    worker.lent = rendered.raster.has_value();
    waiting_[static_cast<size_t>(k % slots)] = std::move(rendered);
    changed_.notify_all();
  }
}

void RenderAhead::FreeWorkersFor(int k, std::vector<Rendered>* dropped) {
  if (std::find(givenBack_.begin(), givenBack_.end(), k) == givenBack_.end()) return;
  for (const auto& worker : workers_)
    if (!worker->stopped && !worker->lent && !worker->busy) return;
  const int slots = static_cast<int>(waiting_.size());
  for (int j = k + 1; j < claimed_; ++j) {
    Rendered& slot = waiting_[static_cast<size_t>(j % slots)];
    if (!slot.ready || !slot.raster) continue;
    dropped->push_back(std::move(slot));
    slot = Rendered{};
    givenBack_.push_back(j);
  }
}

std::optional<Raster> RenderAhead::Next(std::string* error) {
  Grow();
  Rendered rendered;
  if (threads_.empty()) {
    Worker& caller = *workers_.front();
    rendered = Render(*caller.renderer, handed_);
    std::lock_guard lock(mutex_);
    caller.sized = caller.sized || rendered.raster.has_value();
    ++handed_;
  } else {
    std::vector<Rendered> dropped;
    dropped.reserve(waiting_.size());
    std::unique_lock lock(mutex_);
    const int k = handed_;
    Rendered& slot = waiting_[static_cast<size_t>(k) % waiting_.size()];
    while (!slot.ready && alive_ > 0) {
      FreeWorkersFor(k, &dropped);
      if (dropped.empty()) {
        changed_.wait(lock);
        continue;
      }
      // The pages let go of give their workers back, which takes the mutex.
      lock.unlock();
      dropped.clear();
      lock.lock();
    }
    if (slot.ready) {
      rendered = std::move(slot);
      slot = Rendered{};
    } else {
      // No worker is left: the pages are rendered here, one at a time.
      lock.unlock();
      if (own_ == nullptr) own_ = document_.Renderer();
      rendered = Render(*own_, k);
      lock.lock();
    }
    ++handed_;
    changed_.notify_all();
  }
  if (!rendered.raster) *error = rendered.failure.message;
  return std::move(rendered.raster);
}
