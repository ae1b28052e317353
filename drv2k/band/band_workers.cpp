#include "drv2k/band/band_workers.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <pthread.h>

namespace {

// Four threads in all halftone a band in a quarter of the time; more would
// take processors from the host, which renders the following pages.
constexpr int kMostHelpers = 3;

// The work being shared: parts claimed in turn by whichever thread is free,
// so that a thread the system holds back leaves its share to the others.
struct SharedWork {
  const PartWork* work = nullptr;
  size_t count = 0;
  size_t partSize = 0;
  size_t parts = 0;
  std::atomic<size_t> next{0};
};

class BandWorkers {
 public:
  ~BandWorkers() { Stop(); }

  void Run(size_t count, size_t grain, const PartWork& work) {
    std::lock_guard turn(runMutex_);
    if (!started_) Start();
    grain = std::max<size_t>(grain, 1);
    const size_t grains = (count + grain - 1) / grain;
    const size_t threads = threads_.size() + 1;
    const size_t grainsPerPart = (grains + threads - 1) / threads;
    // Equal parts but the last; none left empty.
    const size_t parts = grainsPerPart == 0 ? 0 : (grains + grainsPerPart - 1) / grainsPerPart;
    if (parts <= 1) return work(0, count);
    {
      std::lock_guard lock(mutex_);
      shared_.work = &work;
      shared_.count = count;
      shared_.partSize = grainsPerPart * grain;
      shared_.parts = parts;
      shared_.next = 0;
      finished_ = 0;
      error_ = nullptr;
      ++generation_;
    }
    wake_.notify_all();
    DoParts();
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return finished_ == parts && busyHelpers_ == 0; });
    shared_.work = nullptr;
    if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
  }

  void Stop() {
    std::lock_guard turn(runMutex_);
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
    stopping_ = false;
    started_ = false;
  }

  void SetHelpers(int helpers) {
    Stop();
    chosenHelpers_ = helpers;
  }

 private:
  void Start() {
    started_ = true;
    const int helpers = chosenHelpers_ >= 0 ? chosenHelpers_ : BandHelpersFor(std::thread::hardware_concurrency());
    try {
      threads_.reserve(static_cast<size_t>(helpers));
      // A helper that is slow to start still takes up the first work given after this.
      const unsigned long long seen = generation_;
      for (int i = 0; i < helpers; ++i) threads_.emplace_back([this, seen] { Help(seen); });
    } catch (const std::exception&) {
      // The helpers that did start share the work.
    }
  }

  void Help(unsigned long long seen) {
    pthread_setname_np(pthread_self(), "band helper");
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
      if (stopping_) return;
      seen = generation_;
      if (shared_.work == nullptr) continue;
      ++busyHelpers_;
      lock.unlock();
      DoParts();
      lock.lock();
      if (--busyHelpers_ == 0) done_.notify_one();
    }
  }

  // Takes parts until none is left.
  void DoParts() {
    for (size_t part; (part = shared_.next.fetch_add(1)) < shared_.parts;) {
      const size_t begin = part * shared_.partSize;
      std::exception_ptr error;
      try {
        (*shared_.work)(begin, std::min(shared_.count, begin + shared_.partSize));
      } catch (...) {
        error = std::current_exception();
      }
      std::lock_guard lock(mutex_);
      if (error && !error_) error_ = error;
      if (++finished_ == shared_.parts) done_.notify_one();
    }
  }

  std::mutex runMutex_;  // one caller at a time; Stop waits for the caller
  bool started_ = false;
  int chosenHelpers_ = -1;
  std::vector<std::thread> threads_;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  unsigned long long generation_ = 0;
  bool stopping_ = false;
  SharedWork shared_;
  size_t finished_ = 0;
  int busyHelpers_ = 0;
  std::exception_ptr error_;
};

BandWorkers& Workers() {
  static BandWorkers workers;
  return workers;
}

}  // namespace

void ShareBandWork(size_t count, size_t grain, const PartWork& work) { Workers().Run(count, grain, work); }

void RunBandWorkAlone(size_t count, size_t, const PartWork& work) { work(0, count); }

void StopBandWorkers() { Workers().Stop(); }

int BandHelpersFor(unsigned processors) {
  return std::clamp(static_cast<int>(processors) - 1, 0, kMostHelpers);
}

void SetBandHelpersForTests(int helpers) { Workers().SetHelpers(helpers); }
