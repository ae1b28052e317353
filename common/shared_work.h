// Work on a run of items shared among a few threads kept for as long as
// their owner needs them: the work is cut into parts, the calling thread
// does parts too, and the call returns only once every part is done, so
// to its caller the work is one step like any other.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

// One part of the work: the items [begin, end).
using PartWork = std::function<void(size_t begin, size_t end)>;

class SharedWork {
 public:
  // The helpers carry the given name (at most 15 characters).
  explicit SharedWork(const char* threadName);
  ~SharedWork();
  SharedWork(const SharedWork&) = delete;
  SharedWork& operator=(const SharedWork&) = delete;

  // Runs work over the items [0, count) cut into parts whose bounds are
  // multiples of grain (the last part ends at count), a few parts for each
  // thread where the items allow. An exception thrown by a part is thrown
  // here once every part has ended. The first call starts the helpers; a
  // helper that cannot be started leaves fewer of them, down to the
  // calling thread alone. One call at a time.
  void Run(size_t count, size_t grain, const PartWork& work);

  // The helpers end; the next call starts them again.
  void Stop();

  // How many helpers the next start gives; a negative count: HelpersFor
  // the machine's processors.
  void SetHelpers(int helpers);

  // Helpers beside the calling thread on a machine with this many
  // processors: one fewer than the processors, and no more than a few,
  // since the rest of the program needs processors too.
  static int HelpersFor(unsigned processors);

 private:
  struct Pool;
  std::unique_ptr<Pool> pool_;
};

// The same work on the calling thread alone, in one part.
void RunAlone(size_t count, size_t grain, const PartWork& work);
