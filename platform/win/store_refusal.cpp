/*
 * Keeps a process-wide list of store readers and one cleanup hook, and ends the process when a
 * reader reports bad state. Both refusals build their message and meet in EndRefusing, which does
 * not return.
 */
#include "platform/win/sim/store_refusal.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

struct Readers {
  std::mutex mutex;
  std::vector<StoreReader> list;
};

std::atomic<RefusalCleanup> g_cleanup{nullptr};

// Built on first use, so a registration that runs during static initialisation finds the list
// ready.
Readers& StoreReaders() {
  static Readers readers;
  return readers;
}

[[noreturn]] void EndRefusing(const std::string& message) {
  // _Exit need not flush stdio buffers, so pending output is written out here, ahead of the
  // message.
  std::fflush(nullptr);
  std::fwrite(message.data(), 1, message.size(), stderr);
  if (const RefusalCleanup cleanup = g_cleanup.load()) cleanup();
  // Other threads of the program may still run: no destructors, no handlers.
  std::_Exit(kUnreadableStoreExitCode);
}

}  // namespace

void RefuseUnreadableStore(const std::filesystem::path& file, const UnreadableLine& line) {
  EndRefusing(file.string() + " line " + std::to_string(line.number) +
              " cannot be read, so the machine's state was left as it is: " + line.text + "\n");
}

void RefuseUnreadableFile(const std::filesystem::path& file, std::string_view reason) {
  EndRefusing(file.string() + " cannot be read (" + std::string(reason) +
              "), so the program stopped without writing it\n");
}

void SetRefusalCleanup(RefusalCleanup cleanup) { g_cleanup = cleanup; }

bool RegisterStoreReader(StoreReader read) {
  Readers& readers = StoreReaders();
  std::lock_guard lock(readers.mutex);
  readers.list.push_back(read);
  return true;
}

void ReadEveryStore() {
  Readers& readers = StoreReaders();
  // Readers run from a copy with the mutex released, so one that registers another reader does not
  // deadlock.
  std::vector<StoreReader> list;
  {
    std::lock_guard lock(readers.mutex);
    list = readers.list;
  }
  for (const StoreReader read : list) read();
}
