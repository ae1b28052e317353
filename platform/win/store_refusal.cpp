#include "platform/win/sim/store_refusal.h"

#include <cstdio>
#include <cstdlib>

void RefuseUnreadableStore(const std::filesystem::path& file, const UnreadableLine& line) {
  const std::string message = file.string() + " line " + std::to_string(line.number) +
                              " cannot be read, so the machine's state was left as it is: " + line.text + "\n";
  std::fflush(nullptr);
  std::fwrite(message.data(), 1, message.size(), stderr);
  // Other threads of the program may still run: no destructors, no handlers.
  std::_Exit(kUnreadableStoreExitCode);
}
