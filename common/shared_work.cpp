#include "common/shared_work.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <pthread.h>

namespace {

// Four threads in all do the work in a quarter of the time; more would take
// processors from the rest of the program.
constexpr int kMostHelpers = 3;
// Parts are taken one at a time by whichever thread is free, so that a
// thread the system holds back, on a busy machine, leaves its share to the
// others; the more parts, the less it can have taken when it is held back.
constexpr size_t kPartsPerThread = 4;
// How long a helper looks out for more work before it sleeps.
constexpr std::chrono::microseconds kLookOut{300};

}  // namespace

struct SharedWork::Pool {
  explicit Pool(const char* name) : threadName(name) {}

  void Run(size_t count, size_t grain, const PartWork& work) {
    std::lock_guard turn(runMutex);
    if (!started) Start();
    grain = std::max<size_t>(grain, 1);
    const size_t grains = (count + grain - 1) / grain;
    const size_t most = (threads.empty() ? 1 : kPartsPerThread) * (threads.size() + 1);
    const size_t grainsPerPart = (grains + most - 1) / most;
    // Equal parts but the last; none left empty.
    const size_t parts = grainsPerPart == 0 ? 0 : (grains + grainsPerPart - 1) / grainsPerPart;
    if (parts <= 1) return work(0, count);
    {
      std::lock_guard lock(mutex);
      current = &work;
      itemCount = count;
      partSize = grainsPerPart * grain;
      partCount = parts;
      next = 0;
      finished = 0;
      error = nullptr;
      ++generation;
    }
    wake.notify_all();
    DoParts();
    std::unique_lock lock(mutex);
    done.wait(lock, [&] { return finished == parts && busyHelpers == 0; });
    current = nullptr;
    if (error) std::rethrow_exception(std::exchange(error, nullptr));
  }

  void Stop() {
    std::lock_guard turn(runMutex);
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    wake.notify_all();
    for (std::thread& thread : threads) thread.join();
    threads.clear();
    stopping = false;
    started = false;
  }

  void Start() {
    started = true;
    const int helpers = chosenHelpers >= 0 ? chosenHelpers : HelpersFor(std::thread::hardware_concurrency());
    try {
      threads.reserve(static_cast<size_t>(helpers));
      // A helper that is slow to start still takes up the first work given after this.
      const unsigned long long seen = generation;
      for (int i = 0; i < helpers; ++i) threads.emplace_back([this, seen] { Help(seen); });
    } catch (const std::exception&) {
      // The helpers that did start share the work.
    }
  }

  void Help(unsigned long long seen) {
    pthread_setname_np(pthread_self(), threadName.c_str());
    std::unique_lock lock(mutex);
    for (;;) {
      lock.unlock();
      AwaitWork(seen);
      lock.lock();
      wake.wait(lock, [&] { return stopping || generation != seen; });
      if (stopping) return;
      seen = generation;
      if (current == nullptr) continue;
      ++busyHelpers;
      lock.unlock();
      DoParts();
      lock.lock();
      if (--busyHelpers == 0) done.notify_one();
    }
  }

  // Work comes in quick succession (a band's halftone, then its clear, then
  // the next band's halftone): a helper that has just finished looks out
  // for more for a moment, giving its processor up meanwhile, before it
  // goes to sleep and would need waking.
  void AwaitWork(unsigned long long seen) const {
    const auto until = std::chrono::steady_clock::now() + kLookOut;
    while (generation.load(std::memory_order_relaxed) == seen && std::chrono::steady_clock::now() < until)
      std::this_thread::yield();
  }

  // Takes parts until none is left.
  void DoParts() {
    for (size_t part; (part = next.fetch_add(1)) < partCount;) {
      const size_t begin = part * partSize;
      std::exception_ptr failure;
      try {
        (*current)(begin, std::min(itemCount, begin + partSize));
      } catch (...) {
        failure = std::current_exception();
      }
      std::lock_guard lock(mutex);
      if (failure && !error) error = failure;
      if (++finished == partCount) done.notify_one();
    }
  }

  const std::string threadName;
  std::mutex runMutex;  // one caller at a time; Stop waits for the caller
  bool started = false;
  int chosenHelpers = -1;
  std::vector<std::thread> threads;

  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable done;
  std::atomic<unsigned long long> generation{0};  // changed under mutex
  bool stopping = false;
  // The work of the current generation, set before it is announced.
  const PartWork* current = nullptr;
  size_t itemCount = 0;
  size_t partSize = 0;
  size_t partCount = 0;
  std::atomic<size_t> next{0};
  size_t finished = 0;
  int busyHelpers = 0;
  std::exception_ptr error;
};

SharedWork::SharedWork(const char* threadName) : pool_(std::make_unique<Pool>(threadName)) {}

SharedWork::~SharedWork() { pool_->Stop(); }

void SharedWork::Run(size_t count, size_t grain, const PartWork& work) { pool_->Run(count, grain, work); }

void SharedWork::Stop() { pool_->Stop(); }

void SharedWork::SetHelpers(int helpers) {
  pool_->Stop();
  pool_->chosenHelpers = helpers;
}

int SharedWork::HelpersFor(unsigned processors) {
  return std::clamp(static_cast<int>(processors) - 1, 0, kMostHelpers);
}

void RunAlone(size_t count, size_t, const PartWork& work) { work(0, count); }
