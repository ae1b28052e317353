// Regions of pages: anonymous mappings, whose sizes are kept here since
// the platform releases a region by its address alone.
#include <sys/mman.h>

#include <mutex>
#include <new>
#include <unordered_map>

#include "platform/win/errors.h"
#include "platform/win/memory.h"

namespace {

struct Regions {
  std::mutex lock;
  std::unordered_map<LPVOID, SIZE_T> sizes;
};

Regions& TheRegions() {
  static Regions regions;
  return regions;
}

// Whether the region is known; forgets it if so, and tells its size.
bool Forget(LPVOID address, SIZE_T* bytes) {
  Regions& regions = TheRegions();
  // Lookup and removal share one lock, so when two threads free the same address only one gets the
  // size and unmaps it.
  std::lock_guard guard(regions.lock);
  auto found = regions.sizes.find(address);
  if (found == regions.sizes.end()) return false;
  *bytes = found->second;
  regions.sizes.erase(found);
  return true;
}

// A failed insertion becomes false here, so that VirtualAlloc can report it as an error code
// instead of letting the exception out.
bool Remember(LPVOID address, SIZE_T bytes) {
  Regions& regions = TheRegions();
  std::lock_guard guard(regions.lock);
  try {
    regions.sizes.emplace(address, bytes);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace

LPVOID VirtualAlloc(LPVOID address, SIZE_T bytes, DWORD allocationType, DWORD protect) {
  // One form of request is served: any address, reserved and committed together, readable and
  // writable.
  if (address != nullptr || bytes == 0 || allocationType != (MEM_RESERVE | MEM_COMMIT) || protect != PAGE_READWRITE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  void* region = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  // A region whose size is not recorded could never be released by VirtualFree, so it is unmapped
  // at once and treated as a failed mapping.
  if (region != MAP_FAILED && !Remember(region, bytes)) {
    munmap(region, bytes);
    region = MAP_FAILED;
  }
  if (region == MAP_FAILED) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return region;
}

BOOL VirtualFree(LPVOID address, SIZE_T bytes, DWORD freeType) {
  SIZE_T size = 0;
  // Forget comes last because it removes the entry: a call refused for its size or type leaves the
  // region known and still releasable.
  if (bytes != 0 || freeType != MEM_RELEASE || !Forget(address, &size)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The entry is gone before the unmapping. In the other order a new mapping could get this
  // address while the old entry stood, and emplace would keep the old size.
  munmap(address, size);
  return TRUE;
}
