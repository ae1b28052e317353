/*
 * Checks the heap, local, global and region allocators by what a caller can observe: the bytes in
 * a block, its size, the returned pointer and the last error. Blocks are filled with a nonzero
 * pattern before they are resized, so kept bytes can be told from newly cleared ones. Failing
 * calls must leave existing blocks usable, which the tests show by freeing them afterwards. The
 * last test runs in a child process with limited address room and reports through its exit code.
 */
#include "platform/win/memory.h"

#include "platform/win/errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "tests/support/address_limit.h"

TEST(Memory, ZeroedBlocksAndGrowingReallocationsClearWhatTheyAdd) {
  HANDLE heap = GetProcessHeap();
  auto* block = static_cast<unsigned char*>(HeapAlloc(heap, HEAP_ZERO_MEMORY, 64));
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(std::all_of(block, block + 64, [](unsigned char b) { return b == 0; }));
  // A block must suit any type of fundamental alignment, as one from malloc does.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(std::max_align_t), 0u);
  // After growth to 4096, bytes 0 to 63 must still hold this pattern and bytes 64 to 4095 must be
  // zero.
  std::memset(block, 0xAB, 64);
  block = static_cast<unsigned char*>(HeapReAlloc(heap, HEAP_ZERO_MEMORY, block, 4096));
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(std::all_of(block, block + 64, [](unsigned char b) { return b == 0xAB; }));
  EXPECT_TRUE(std::all_of(block + 64, block + 4096, [](unsigned char b) { return b == 0; }));
  // Shrinking keeps what still fits, even with the zero flag: byte 15 is the last one left.
  block = static_cast<unsigned char*>(HeapReAlloc(heap, HEAP_ZERO_MEMORY, block, 16));
  EXPECT_EQ(block[15], 0xAB);
  EXPECT_EQ(HeapSize(heap, 0, block), 16u);
  EXPECT_EQ(HeapSize(heap, 0, nullptr), static_cast<SIZE_T>(-1));
  // Growing 16 bytes to 1 MiB without moving is refused. The old block stays valid and is still
  // the caller's to free.
  EXPECT_EQ(HeapReAlloc(heap, HEAP_REALLOC_IN_PLACE_ONLY, block, 1 << 20), nullptr);
  EXPECT_TRUE(HeapFree(heap, 0, block));
  EXPECT_TRUE(HeapFree(heap, 0, nullptr));

  // Memory from either kind of flag is used directly as a pointer, with no lock call. LocalFree
  // and GlobalFree return null for success.
  for (UINT flags : {LPTR, LMEM_ZEROINIT | LMEM_MOVEABLE}) {
    auto* local = static_cast<unsigned char*>(LocalAlloc(flags, 32));
    ASSERT_NE(local, nullptr);
    EXPECT_TRUE(std::all_of(local, local + 32, [](unsigned char b) { return b == 0; }));
    EXPECT_EQ(LocalFree(local), nullptr);
  }
  auto* global = static_cast<unsigned char*>(GlobalAlloc(GPTR, 32));
  ASSERT_NE(global, nullptr);
  EXPECT_EQ(global[31], 0);
  EXPECT_EQ(GlobalFree(global), nullptr);
  EXPECT_EQ(LocalFree(LocalAlloc(LMEM_FIXED, 0)), nullptr);
}

TEST(Memory, SizesBeyondTheAddressSpaceFailInsteadOfWrapping) {
  // Sizes near the maximum would wrap if an allocator added a header or rounded up: with 64-bit
  // sizes, max - 8 plus 16 is 7, and a tiny block would pass for a huge one.
  constexpr SIZE_T kHuge[] = {std::numeric_limits<SIZE_T>::max(), std::numeric_limits<SIZE_T>::max() - 8};
  HANDLE heap = GetProcessHeap();
  void* block = HeapAlloc(heap, 0, 16);
  ASSERT_NE(block, nullptr);
  for (const SIZE_T bytes : kHuge) {
    // Cleared so that an error left by an earlier call cannot satisfy the check.
    SetLastError(0);
    EXPECT_EQ(HeapAlloc(heap, HEAP_ZERO_MEMORY, bytes), nullptr) << bytes;
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY) << bytes;
    EXPECT_EQ(LocalAlloc(LMEM_FIXED, bytes), nullptr) << bytes;
    EXPECT_EQ(GlobalAlloc(GPTR, bytes), nullptr) << bytes;
    EXPECT_EQ(HeapReAlloc(heap, 0, block, bytes), nullptr) << bytes;
  }
  EXPECT_TRUE(HeapFree(heap, 0, block));  // a failed re-allocation leaves the block as it was
}

TEST(Memory, DestroyingAPrivateHeapFreesWhatItStillHolds) {
  HANDLE heap = HeapCreate(0, 0, 0);
  ASSERT_NE(heap, nullptr);
  // A block freed, one grown and one left: the sanitizer sees any leak or
  // double free.
  HeapFree(heap, 0, HeapAlloc(heap, 0, 16));
  // Growth may move the block, so HeapDestroy has to free it at its new address and not at the old
  // one.
  void* grown = HeapReAlloc(heap, HEAP_ZERO_MEMORY, HeapAlloc(heap, 0, 8), 4096);
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(static_cast<char*>(grown)[4095], 0);
  // The pointer is dropped here, which leaves HeapDestroy as the one call that can free this
  // block.
  ASSERT_NE(HeapAlloc(heap, HEAP_ZERO_MEMORY, 64), nullptr);
  EXPECT_TRUE(HeapDestroy(heap));
  // The process heap is shared by the whole program and cannot be destroyed.
  EXPECT_FALSE(HeapDestroy(GetProcessHeap()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(Memory, RegionsAreZeroedWholeAndReleasedByTheirAddress) {
  // 12298 bytes, not a multiple of 4096, so clearing and writing must reach into a fourth, partly
  // used page.
  constexpr SIZE_T kBytes = 3 * 4096 + 10;
  auto* region = static_cast<unsigned char*>(VirtualAlloc(nullptr, kBytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
  ASSERT_NE(region, nullptr);
  EXPECT_TRUE(std::all_of(region, region + kBytes, [](unsigned char b) { return b == 0; }));
  std::memset(region, 0x5A, kBytes);
  EXPECT_FALSE(VirtualFree(region, kBytes, MEM_RELEASE));  // a region goes whole, by size 0
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_TRUE(VirtualFree(region, 0, MEM_RELEASE));
  // The region is already gone, so its address is no longer known and the call fails with an
  // error.
  EXPECT_FALSE(VirtualFree(region, 0, MEM_RELEASE));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

  struct Refused {
    LPVOID address;
    SIZE_T bytes;
    DWORD type;
    DWORD protect;
  };
  int somewhere = 0;
  // Each entry breaks one condition: a size of zero, an address chosen by the caller, commit
  // without reserve, and a protection other than PAGE_READWRITE.
  for (const Refused& r : {Refused{nullptr, 0, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE},
                           Refused{&somewhere, 4096, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE},
                           Refused{nullptr, 4096, MEM_COMMIT, PAGE_READWRITE},
                           Refused{nullptr, 4096, MEM_RESERVE | MEM_COMMIT, 0x01}}) {
    SetLastError(0);
    EXPECT_EQ(VirtualAlloc(r.address, r.bytes, r.type, r.protect), nullptr) << r.bytes << " " << r.type;
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  }
}

// A region counts against the process's limit as soon as it is had: asking
// for one tells whether that much memory is there.
TEST(Memory, ARegionBeyondTheProcesssLimitIsRefused) {
  if (!kAddressLimitsWork) GTEST_SKIP() << kNoAddressLimits;
  constexpr SIZE_T kRoom = 64 << 20;
  // The result names the step that failed: 1 if half the room could not be had or released, 2 if
  // too large a region was granted, 3 if the refusal carried the wrong error.
  const int end = InChildWithAddressRoom(kRoom, [] {
    void* fits = VirtualAlloc(nullptr, kRoom / 2, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (fits == nullptr || !VirtualFree(fits, 0, MEM_RELEASE)) return 1;
    SetLastError(0);
    // 65 MiB against 64 MiB of room cannot fit, even with the first region released.
    if (VirtualAlloc(nullptr, kRoom + (1 << 20), MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE) != nullptr) return 2;
    return GetLastError() == ERROR_NOT_ENOUGH_MEMORY ? 0 : 3;
  });
  EXPECT_EQ(end, 0);
}
