/*
 * Gives its owner a fresh temporary machine root, then restores the earlier root and current
 * directory and deletes the temporary one. The root travels in an environment variable, which the
 * whole process shares, so nested objects must end in reverse order.
 */
#include "platform/win/sim/testing.h"

#include "platform/win/files.h"
#include "platform/win/sim/machine.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

ScopedMachineRoot::ScopedMachineRoot() {
  std::string pattern = (fs::temp_directory_path() / "d47-machine-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so it needs a writable, null-terminated copy.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("cannot create a temporary machine root");
  path_ = buffer.data();
  if (const char* previous = std::getenv("D47_MACHINE_ROOT")) previousRoot_ = previous;
  WCHAR current[MAX_PATH * 4];
  // Read before the variable changes, while the earlier root is still set.
  GetCurrentDirectoryW(MAX_PATH * 4, current);
  previousDirectory_ = current;
  setenv("D47_MACHINE_ROOT", path_.c_str(), 1);
  MachineRoot();
  SetCurrentDirectoryW(u"C:\\");
}

ScopedMachineRoot::~ScopedMachineRoot() {
  if (previousRoot_) {
    setenv("D47_MACHINE_ROOT", previousRoot_->c_str(), 1);
  } else {
    unsetenv("D47_MACHINE_ROOT");
  }
  // The earlier root is back by now, so the saved directory is set under the root it came from.
  SetCurrentDirectoryW(previousDirectory_.c_str());
  std::error_code ec;
  // With an error code a failed deletion does not throw out of the destructor.
  fs::remove_all(path_, ec);
}
