/*
 * Checks ReadJbigFile on a simulated machine whose clock keeps a list of its pauses. The fixture
 * resets the job state and encodes a small drawn page to the path; a test then reads that file
 * while it is free or held open, or names a file that does not exist. The bytes read are compared
 * with a direct in-memory encoding of the same page, and the list of pauses shows how often the
 * read was retried.
 */
#include "drv2k/jobstream/jbig_read.h"

#include "drv2k/flow/job_state.h"
#include "drv2k/flow/test_reset.h"
#include "drv2k/jobstream/jbig_encode.h"
#include "platform/win/clock.h"
#include "platform/win/files.h"
#include "platform/win/sim/clock.h"
#include "platform/win/sim/testing.h"
#include "tests/drv2k/support/jobstream_fakes.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

constexpr const WCHAR* kJbigPath = u"C:\\Windows\\Temp\\USBJbig-0.jbg";

// Runs an action at the first pause, as another program would meanwhile.
class ClockWithAction : public VirtualClock {
 public:
  void Sleep(DWORD milliseconds) override {
    VirtualClock::Sleep(milliseconds);
    // The exchange empties the member before the action runs, so later pauses find nothing to call
    // and a handle closed by the action is not closed twice.
    if (onFirstSleep) std::exchange(onFirstSleep, nullptr)();
  }
  std::function<void()> onFirstSleep;
};

class ReadJbig : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetRenderStateForTests();
    EncodeFile();
  }

  void EncodeFile() {
    BITMAPINFOHEADER info{};
    info.biWidth = page_.width;
    info.biHeight = page_.height;
    ASSERT_TRUE(Encode_JBIG_File(kJbigPath, page_.bits.data(), nullptr, &info));
  }

  bool FileExists(LPCWSTR path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }
  HANDLE OpenExclusively() {
    // Share mode 0 makes every other open of the file fail until this handle is closed.
    return CreateFileW(kJbigPath, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  }

  ScopedMachineRoot root_;
  ClockWithAction clock_;
  TestPage page_ = TestPage::Drawn(40, 20, [](LONG x, LONG y) { return x > y; });
};

TEST_F(ReadJbig, ReadsTheEncodedPageAndDeletesTheFileUnlessFilesAreKept) {
  for (bool saveFiles : {false, true}) {
    g_JobState.saveFiles = saveFiles;
    // The second pass needs a new file, because the first read deleted the one before it.
    EncodeFile();
    std::vector<BYTE> bytes;
    ASSERT_TRUE(ReadJbigFile(kJbigPath, bytes));
    EXPECT_EQ(bytes, EncodeToBytes(page_));
    EXPECT_EQ(FileExists(kJbigPath), saveFiles);
  }
  EXPECT_TRUE(clock_.Sleeps().empty());
}

TEST_F(ReadJbig, MissingFileIsCreatedAndReadsAsNoBytes) {
  const WCHAR* missing = u"C:\\Windows\\Temp\\RedelseFile-7.jbg";
  // The old contents show that the vector is emptied rather than appended to.
  std::vector<BYTE> bytes = {1, 2, 3};
  ASSERT_TRUE(ReadJbigFile(missing, bytes));
  EXPECT_TRUE(bytes.empty());
  EXPECT_TRUE(clock_.Sleeps().empty());
}

TEST_F(ReadJbig, FileHeldByAnotherOpenIsRetriedEveryThreeSecondsThenGivenUp) {
  HANDLE holder = OpenExclusively();
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  std::vector<BYTE> bytes = {1};
  EXPECT_FALSE(ReadJbigFile(kJbigPath, bytes));
  EXPECT_TRUE(bytes.empty());
  // Pauses fall between attempts, so there is one fewer than the attempts. The parentheses build
  // that many elements of 3000.
  EXPECT_EQ(clock_.Sleeps(), std::vector<DWORD>(kJbigReadAttempts - 1, 3000));
  CloseHandle(holder);
  EXPECT_TRUE(FileExists(kJbigPath)) << "a file that could not be read is kept";
}

TEST_F(ReadJbig, FileReleasedDuringTheWaitIsReadOnTheRetry) {
  HANDLE holder = OpenExclusively();
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  clock_.onFirstSleep = [holder] { CloseHandle(holder); };
  std::vector<BYTE> bytes;
  ASSERT_TRUE(ReadJbigFile(kJbigPath, bytes));
  EXPECT_EQ(bytes, EncodeToBytes(page_));
  EXPECT_EQ(clock_.Sleeps(), std::vector<DWORD>{3000});
  EXPECT_FALSE(FileExists(kJbigPath));
}

}  // namespace
