// Work shared among a few kept threads: how it is cut into parts, the
// helpers that take parts, and a part that fails.
#include "common/shared_work.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Part = std::pair<size_t, size_t>;

class SharedWorkTest : public ::testing::Test {
 protected:
  // The parts that Run hands out, in order, with the threads that did them.
  std::vector<Part> Parts(size_t count, size_t grain, std::vector<std::thread::id>* threads = nullptr) {
    std::mutex mutex;
    std::vector<Part> parts;
    shared.Run(count, grain, [&](size_t first, size_t last) {
      std::lock_guard lock(mutex);
      parts.emplace_back(first, last);
      if (threads != nullptr) threads->push_back(std::this_thread::get_id());
    });
    std::sort(parts.begin(), parts.end());
    return parts;
  }

  SharedWork shared{"test helper"};
};

// Every item is in exactly one part; parts start at multiples of the grain
// and are equal but the last; four parts for each thread where the grains
// allow (so that a helper held back holds back little), none empty.
TEST_F(SharedWorkTest, PartsCoverTheItemsOnceOnGrainBounds) {
  struct Case {
    int helpers;
    size_t count, grain;
    size_t parts, partSize;
  } cases[] = {
      {3, 19840, 4096, 5, 4096},  // 5 grains, fewer than 16 parts: one each, the last 3456
      {3, 16, 1, 16, 1},
      {3, 17, 1, 9, 2},           // 2 items a part keep within 16 parts
      {3, 4096, 32, 16, 256},     // 128 grains, 8 a part
      {1, 10, 1, 5, 2},           // two threads: at most 8 parts
      {7, 9, 1, 9, 1},
      {3, 3, 8, 1, 3},            // less than a grain
      {3, 0, 8, 1, 0},
      {0, 1000, 1, 1, 1000},      // the calling thread alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.helpers << " helpers, " << c.count << " items by " << c.grain);
    shared.SetHelpers(c.helpers);
    std::vector<Part> expected;
    for (size_t i = 0; i < c.parts; ++i) expected.emplace_back(i * c.partSize, std::min(c.count, (i + 1) * c.partSize));
    EXPECT_EQ(Parts(c.count, c.grain), expected);
    EXPECT_EQ(Parts(c.count, c.grain), expected) << "the helpers kept for the next call";
  }
}

// Whether a helper does a part of the work while the calling thread is
// busy with its own: the calling thread's part lasts until one has (or
// long past any wake-up).
bool AHelperTakesAPart(SharedWork& shared) {
  const std::thread::id caller = std::this_thread::get_id();
  std::mutex mutex;
  std::condition_variable changed;
  bool helped = false;
  shared.Run(4, 1, [&](size_t, size_t) {
    std::unique_lock lock(mutex);
    if (std::this_thread::get_id() != caller) {
      helped = true;
      changed.notify_all();
      return;
    }
    changed.wait_for(lock, std::chrono::seconds(20), [&] { return helped; });
  });
  return helped;
}

// The helpers do parts while the calling thread does its own; once
// stopped, the next call starts them again.
TEST_F(SharedWorkTest, HelpersTakePartsAndEndWithTheJob) {
  shared.SetHelpers(3);
  EXPECT_TRUE(AHelperTakesAPart(shared));
  shared.Stop();
  EXPECT_TRUE(AHelperTakesAPart(shared));
  shared.SetHelpers(0);
  std::vector<std::thread::id> threads;
  Parts(64, 1, &threads);
  EXPECT_EQ(threads, std::vector<std::thread::id>{std::this_thread::get_id()});
}

TEST_F(SharedWorkTest, AFailingPartFailsTheCallOnceTheOthersHaveEnded) {
  shared.SetHelpers(3);
  std::mutex mutex;
  std::vector<Part> ended;
  EXPECT_THROW(shared.Run(40, 1,
                             [&](size_t first, size_t last) {
                               if (first == 9) throw std::runtime_error("the fourth of 14 parts of 3");
                               std::lock_guard lock(mutex);
                               ended.emplace_back(first, last);
                             }),
               std::runtime_error);
  EXPECT_EQ(ended.size(), 13u);
  // The next call is shared as before.
  EXPECT_EQ(Parts(40, 1).size(), 14u);
}

TEST(SharedWorkHelpers, OneFewerThanTheProcessorsAndAtMostThree) {
  const std::pair<unsigned, int> cases[] = {{0, 0}, {1, 0}, {2, 1}, {4, 3}, {32, 3}};
  for (const auto& [processors, helpers] : cases) EXPECT_EQ(SharedWork::HelpersFor(processors), helpers) << processors;
}

}  // namespace
