#include "tools/print-document/memory_room.h"

#include <sys/mman.h>

#include <fstream>
#include <string>

bool AddressSpaceFree(size_t bytes) {
  void* mapping = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) return false;
  munmap(mapping, bytes);
  return true;
}

bool MachineMemoryFree(size_t bytes) {
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  size_t kilobytes = 0;
  while (meminfo >> key >> kilobytes) {
    if (key == "MemAvailable:") return bytes / 1024 <= kilobytes / 2;
    meminfo.ignore(64, '\n');
  }
  return true;
}
