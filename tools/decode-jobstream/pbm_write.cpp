#include "tools/decode-jobstream/pbm_write.h"

#include <fstream>

bool WritePbm(const std::filesystem::path& path, const BilevelImage& image) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << "P4\n" << image.width << ' ' << image.height << '\n';
  file.write(reinterpret_cast<const char*>(image.bits.data()), static_cast<std::streamsize>(image.bits.size()));
  file.close();
  return static_cast<bool>(file);
}
