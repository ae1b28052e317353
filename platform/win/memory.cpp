#include "platform/win/memory.h"

#include "platform/win/errors.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <unordered_set>

namespace {

// The block's size sits in front of it, padded to keep the block aligned
// as malloc's own blocks are.
struct alignas(alignof(std::max_align_t)) Header {
  SIZE_T size;
};

Header* HeaderOf(LPVOID memory) { return static_cast<Header*>(memory) - 1; }

// A size whose header would wrap the count around cannot be had; without
// this check it would come back as a tiny block.
bool TooLarge(SIZE_T bytes) { return bytes > std::numeric_limits<SIZE_T>::max() - sizeof(Header); }

LPVOID Allocate(SIZE_T bytes, bool zero) {
  auto* header = TooLarge(bytes) ? nullptr
                 : static_cast<Header*>(zero ? std::calloc(1, sizeof(Header) + bytes) : std::malloc(sizeof(Header) + bytes));
  if (header == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  header->size = bytes;
  return header + 1;
}

void Release(LPVOID memory) {
  if (memory) std::free(HeaderOf(memory));
}

int kProcessHeap;

// Heap re-allocation, whatever heap the block is in.
LPVOID ResizeBlock(DWORD flags, LPVOID memory, SIZE_T bytes) {
  if (memory == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const SIZE_T old = HeaderOf(memory)->size;
  if (bytes > old && (flags & HEAP_REALLOC_IN_PLACE_ONLY)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  auto* header = TooLarge(bytes) ? nullptr : static_cast<Header*>(std::realloc(HeaderOf(memory), sizeof(Header) + bytes));
  if (header == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  header->size = bytes;
  if ((flags & HEAP_ZERO_MEMORY) && bytes > old) std::memset(reinterpret_cast<char*>(header + 1) + old, 0, bytes - old);
  return header + 1;
}

// A heap of HeapCreate: the blocks it still holds.
struct PrivateHeap {
  std::mutex lock;
  std::unordered_set<LPVOID> blocks;
};

PrivateHeap* PrivateHeapOf(HANDLE heap) {
  return heap == nullptr || heap == &kProcessHeap ? nullptr : static_cast<PrivateHeap*>(heap);
}

// Keeps a private heap's record of its blocks in step with a change from
// `before` to `after` (either may be null).
void Track(HANDLE heap, LPVOID before, LPVOID after) {
  PrivateHeap* owner = PrivateHeapOf(heap);
  if (owner == nullptr || before == after) return;
  std::lock_guard guard(owner->lock);
  if (before != nullptr) owner->blocks.erase(before);
  if (after != nullptr) owner->blocks.insert(after);
}

}  // namespace

HANDLE GetProcessHeap() { return &kProcessHeap; }

HANDLE HeapCreate(DWORD, SIZE_T, SIZE_T) {
  auto* heap = new (std::nothrow) PrivateHeap;
  if (heap == nullptr) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return heap;
}

BOOL HeapDestroy(HANDLE heap) {
  PrivateHeap* owner = PrivateHeapOf(heap);
  if (owner == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  for (LPVOID block : owner->blocks) Release(block);
  delete owner;
  return TRUE;
}

LPVOID HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes) {
  LPVOID block = Allocate(bytes, (flags & HEAP_ZERO_MEMORY) != 0);
  Track(heap, nullptr, block);
  return block;
}

LPVOID HeapReAlloc(HANDLE heap, DWORD flags, LPVOID memory, SIZE_T bytes) {
  LPVOID block = ResizeBlock(flags, memory, bytes);
  if (block != nullptr) Track(heap, memory, block);
  return block;
}

BOOL HeapFree(HANDLE heap, DWORD, LPVOID memory) {
  Track(heap, memory, nullptr);
  Release(memory);
  return TRUE;
}

SIZE_T HeapSize(HANDLE, DWORD, LPCVOID memory) {
  if (memory == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return static_cast<SIZE_T>(-1);
  }
  return static_cast<const Header*>(memory)[-1].size;
}

HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) { return Allocate(bytes, (flags & LMEM_ZEROINIT) != 0); }

HLOCAL LocalFree(HLOCAL memory) {
  Release(memory);
  return nullptr;
}

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) { return Allocate(bytes, (flags & GMEM_ZEROINIT) != 0); }

HGLOBAL GlobalFree(HGLOBAL memory) {
  Release(memory);
  return nullptr;
}
