// Writes one-bit images as binary PBM files.
#pragma once

#include "tools/decode-jobstream/jbig_decode.h"

#include <filesystem>
#include <string>

// false, with the reason in *error, when the file cannot be written or a
// file of that name is there; the page is put in place whole or not at all,
// and never over another file.
bool WritePbm(const std::filesystem::path& path, const BilevelImage& image, std::string* error);
