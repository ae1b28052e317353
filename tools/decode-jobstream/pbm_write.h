// Writes one-bit images as binary PBM files.
#pragma once

#include "tools/decode-jobstream/jbig_decode.h"

#include <filesystem>

// false when the file cannot be written.
bool WritePbm(const std::filesystem::path& path, const BilevelImage& image);
