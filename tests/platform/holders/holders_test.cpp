/*
 * Checks that a handle holder closes what it owns, and only that, and that a query which first
 * asks for a size copes with empty, growing and failing answers. Most holder tests swap the
 * closing function for one that logs into a shared list, so made-up handle numbers will do, and
 * the fixture empties that list before each test. The buffer tests pass their fake queries by
 * reference, so the call counts can be read afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/holders/holder.h"
#include "platform/holders/spooler_buffer.h"
#include "platform/win/errors.h"
#include "platform/win/sync.h"

namespace {

// Handles in the order they were closed. The closing function is a template argument with no
// object to keep state in, so the list stands at namespace level.
std::vector<HANDLE> g_closed;

BOOL RecordClose(HANDLE handle) {
  g_closed.push_back(handle);
  return TRUE;
}

using RecordingHolder = Holder<HANDLE, RecordClose>;

HANDLE Fake(uintptr_t n) { return reinterpret_cast<HANDLE>(n); }

class HolderTest : public testing::Test {
 protected:
  void SetUp() override { g_closed.clear(); }
};

TEST_F(HolderTest, ClosesWhatItHoldsOnceAndNeverAFailureValue) {
  {
    // The inner block ends the holders' lives before the list is compared. Of the four only 7 may
    // appear, since an empty holder, INVALID_HANDLE_VALUE and null all count as not valid.
    RecordingHolder held(Fake(7));
    RecordingHolder none;
    RecordingHolder failedOpen(INVALID_HANDLE_VALUE);
    RecordingHolder nullOpen(nullptr);
    EXPECT_TRUE(held.Valid());
    EXPECT_FALSE(none.Valid());
    EXPECT_FALSE(failedOpen.Valid());
    EXPECT_FALSE(nullOpen.Valid());
  }
  EXPECT_EQ(g_closed, std::vector<HANDLE>({Fake(7)}));
}

TEST_F(HolderTest, TakingAnotherHandleClosesTheOldOne) {
  RecordingHolder held(Fake(1));
  // reset closes 1 and put closes 2 before giving out its address, so the list reads 1, 2 while 3
  // is held.
  held.reset(Fake(2));
  *held.put() = Fake(3);  // as an opening call hands its handle out
  EXPECT_EQ(g_closed, std::vector<HANDLE>({Fake(1), Fake(2)}));
  EXPECT_EQ(held.get(), Fake(3));

  EXPECT_EQ(held.release(), Fake(3));
  EXPECT_FALSE(held.Valid());
  EXPECT_EQ(g_closed.size(), 2u);  // released, not closed
}

TEST_F(HolderTest, MovingHandsTheHandleOnWithoutClosingIt) {
  RecordingHolder first(Fake(5));
  RecordingHolder second(std::move(first));
  // The moved-from holder is read on purpose: if it still held 5, both holders would close it.
  EXPECT_FALSE(first.Valid());
  EXPECT_EQ(second.get(), Fake(5));
  RecordingHolder third(Fake(6));
  // The target's own handle, 6, is closed to make room, while 5 passes through both moves
  // unclosed.
  third = std::move(second);
  EXPECT_EQ(g_closed, std::vector<HANDLE>({Fake(6)}));
  EXPECT_EQ(third.get(), Fake(5));
}

TEST(HandleHolder, ClosesARealHandleOfThePlatform) {
  HANDLE raw = nullptr;
  {
    HandleHolder event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    ASSERT_TRUE(event.Valid());
    // Keeps the bare value past the holder's life, for the second close below.
    raw = event.get();
  }
  // Failing here proves the holder closed the event. Open no other handle in between, as Windows
  // may give the same number out again.
  EXPECT_FALSE(CloseHandle(raw));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

// A query in the spooler's manner: size asked first, then the answer.
struct FakeQuery {
  std::vector<BYTE> answer;
  // Reported by the first call alone; a later call that falls short always says
  // ERROR_INSUFFICIENT_BUFFER.
  DWORD firstCallError = ERROR_INSUFFICIENT_BUFFER;
  int calls = 0;

  BOOL operator()(LPBYTE buffer, DWORD size, LPDWORD needed) {
    ++calls;
    *needed = static_cast<DWORD>(answer.size());
    // An empty answer succeeds even with a null buffer and size 0; a non-empty one needs both a
    // buffer and enough room.
    if (size < answer.size() || (buffer == nullptr && !answer.empty())) {
      SetLastError(calls == 1 ? firstCallError : ERROR_INSUFFICIENT_BUFFER);
      return FALSE;
    }
    if (buffer != nullptr) std::copy(answer.begin(), answer.end(), buffer);
    return TRUE;
  }
};

TEST(SpoolerBuffer, AsksForTheSizeThenFillsABufferOfThatSize) {
  FakeQuery query{{1, 2, 3}};
  std::vector<BYTE> buffer;
  EXPECT_TRUE(QuerySpoolerBuffer(buffer, std::ref(query)));
  EXPECT_EQ(buffer, std::vector<BYTE>({1, 2, 3}));
  EXPECT_EQ(query.calls, 2);

  // The buffer still holds 1, 2, 3 here, so the check shows that an empty answer clears old
  // content.
  FakeQuery empty;
  EXPECT_TRUE(QuerySpoolerBuffer(buffer, std::ref(empty)));
  EXPECT_TRUE(buffer.empty());
}

// A list that grows between the calls is asked for again at its new size.
struct GrowingQuery : FakeQuery {
  BOOL operator()(LPBYTE buffer, DWORD size, LPDWORD needed) {
    // The base counts the call only afterwards, so calls == 1 means the second call: 3 bytes were
    // reported, 4 are now needed, and the third call fills them.
    if (calls == 1) answer.push_back(4);
    return FakeQuery::operator()(buffer, size, needed);
  }
};

TEST(SpoolerBuffer, AListThatGrewBetweenTheCallsIsReadWhole) {
  GrowingQuery query;
  query.answer = {1, 2, 3};
  std::vector<BYTE> buffer;
  EXPECT_TRUE(QuerySpoolerBuffer(buffer, std::ref(query)));
  EXPECT_EQ(buffer, std::vector<BYTE>({1, 2, 3, 4}));
  EXPECT_EQ(query.calls, 3);
}

TEST(SpoolerBuffer, AFailedFirstCallLeavesTheBufferAsItWas) {
  // An error other than a short buffer must end the query at once, without a second call.
  FakeQuery query{{1, 2, 3}, ERROR_INVALID_HANDLE};
  std::vector<BYTE> buffer{9};
  EXPECT_FALSE(QuerySpoolerBuffer(buffer, std::ref(query)));
  EXPECT_EQ(buffer, std::vector<BYTE>({9}));
  EXPECT_EQ(query.calls, 1);
}

}  // namespace
