// The threads that share a band's work: how the work is cut into parts,
// and a part that fails.
#include "drv2k/band/band_workers.h"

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

class BandWorkersTest : public ::testing::Test {
 protected:
  void TearDown() override { SetBandHelpersForTests(-1); }

  // The parts that ShareBandWork hands out, in order, with the threads
  // that did them.
  std::vector<Part> Parts(size_t count, size_t grain, std::vector<std::thread::id>* threads = nullptr) {
    std::mutex mutex;
    std::vector<Part> parts;
    ShareBandWork(count, grain, [&](size_t first, size_t last) {
      std::lock_guard lock(mutex);
      parts.emplace_back(first, last);
      if (threads != nullptr) threads->push_back(std::this_thread::get_id());
    });
    std::sort(parts.begin(), parts.end());
    return parts;
  }
};

// Every item is in exactly one part; parts start at multiples of the grain;
// as many parts as threads where the grains allow, none empty.
TEST_F(BandWorkersTest, PartsCoverTheItemsOnceOnGrainBounds) {
  struct Case {
    int helpers;
    size_t count, grain;
    std::vector<Part> parts;
  } cases[] = {
      {3, 19840, 4096, {{0, 8192}, {8192, 16384}, {16384, 19840}}},  // 5 grains: 2 + 2 + 1, no empty fourth
      {3, 16, 1, {{0, 4}, {4, 8}, {8, 12}, {12, 16}}},
      {3, 17, 1, {{0, 5}, {5, 10}, {10, 15}, {15, 17}}},
      {3, 100, 8, {{0, 32}, {32, 64}, {64, 96}, {96, 100}}},          // 13 grains: 4 + 4 + 4 + 1
      {3, 3, 8, {{0, 3}}},                                              // less than a grain
      {3, 0, 8, {{0, 0}}},
      {1, 10, 1, {{0, 5}, {5, 10}}},
      {0, 1000, 1, {{0, 1000}}},                                        // the calling thread alone
      {7, 9, 1, {{0, 2}, {2, 4}, {4, 6}, {6, 8}, {8, 9}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.helpers << " helpers, " << c.count << " items by " << c.grain);
    SetBandHelpersForTests(c.helpers);
    EXPECT_EQ(Parts(c.count, c.grain), c.parts);
    EXPECT_EQ(Parts(c.count, c.grain), c.parts) << "the helpers kept for the next band";
  }
}

// Whether a helper does a part of the band while the calling thread is
// busy with its own: the calling thread's part lasts until one has (or
// long past any wake-up).
bool AHelperTakesAPart() {
  const std::thread::id caller = std::this_thread::get_id();
  std::mutex mutex;
  std::condition_variable changed;
  bool helped = false;
  ShareBandWork(4, 1, [&](size_t, size_t) {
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

// The helpers do parts while the calling thread does its own; a job that
// has ended has none left, and the next one starts them again.
TEST_F(BandWorkersTest, HelpersTakePartsAndEndWithTheJob) {
  SetBandHelpersForTests(3);
  EXPECT_TRUE(AHelperTakesAPart());
  StopBandWorkers();
  EXPECT_TRUE(AHelperTakesAPart());
  SetBandHelpersForTests(0);
  std::vector<std::thread::id> threads;
  Parts(64, 1, &threads);
  EXPECT_EQ(threads, std::vector<std::thread::id>{std::this_thread::get_id()});
}

TEST_F(BandWorkersTest, AFailingPartFailsTheCallOnceTheOthersHaveEnded) {
  SetBandHelpersForTests(3);
  std::mutex mutex;
  std::vector<Part> ended;
  EXPECT_THROW(ShareBandWork(40, 1,
                             [&](size_t first, size_t last) {
                               if (first == 10) throw std::runtime_error("part 2");
                               std::lock_guard lock(mutex);
                               ended.emplace_back(first, last);
                             }),
               std::runtime_error);
  std::sort(ended.begin(), ended.end());
  EXPECT_EQ(ended, (std::vector<Part>{{0, 10}, {20, 30}, {30, 40}}));
  // The next band is shared as before.
  EXPECT_EQ(Parts(40, 1).size(), 4u);
}

TEST(BandHelpers, OneFewerThanTheProcessorsAndAtMostThree) {
  const std::pair<unsigned, int> cases[] = {{0, 0}, {1, 0}, {2, 1}, {4, 3}, {32, 3}};
  for (const auto& [processors, helpers] : cases) EXPECT_EQ(BandHelpersFor(processors), helpers) << processors;
}

}  // namespace
