#include "platform/win/sim/store_refusal.h"

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void EndRefusing(const std::string& message) {
  std::fflush(nullptr);
  std::fwrite(message.data(), 1, message.size(), stderr);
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
