// The simulated machine of a fuzz run, and the input written as one of its
// files, as a person editing the file would leave it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "platform/win/sim/testing.h"

// One machine root for the whole run; each input overwrites the files it uses.
inline void UseFuzzMachine() { static ScopedMachineRoot root; }

inline void WriteInputFile(const std::filesystem::path& hostPath, const uint8_t* data, size_t size) {
  std::filesystem::create_directories(hostPath.parent_path());
  std::ofstream file(hostPath, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}
