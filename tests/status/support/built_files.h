// The build's output folder and copies of built files placed elsewhere, as
// the installer would place them. A copy, not a link: a library loaded from
// two folders must be two libraries, each looking beside itself.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

// The runner's D47_BIN_DIR when it sets one, else the build's own folder, so
// that a suite also runs when started by hand.
inline std::filesystem::path BinDir() {
  const char* dir = std::getenv("D47_BIN_DIR");
  return dir != nullptr ? std::filesystem::path(dir) : std::filesystem::path(D47_BUILD_BIN_DIR);
}

inline std::filesystem::path PlaceBuiltFile(const std::string& builtName, const std::filesystem::path& folder,
                                            const std::string& placedName) {
  std::filesystem::create_directories(folder);
  const std::filesystem::path placed = folder / placedName;
  std::filesystem::copy_file(BinDir() / builtName, placed, std::filesystem::copy_options::overwrite_existing);
  return placed;
}
