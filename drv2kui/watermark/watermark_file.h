// The watermark bitmap file: a one-bit bitmap with a two-colour palette
// (0 white, 1 black), rows stored bottom-up, written beside the file it
// replaces.
#pragma once

#include <array>
#include <span>
#include <string>

#include "drv2kui/watermark/staged_files.h"
#include "platform/win/types.h"

constexpr size_t WATERMARK_FILE_HEADER_BYTES = 14;
constexpr size_t WATERMARK_INFO_HEADER_BYTES = 40;
constexpr size_t WATERMARK_PALETTE_BYTES = 8;
constexpr size_t WATERMARK_HEADER_BYTES =
    WATERMARK_FILE_HEADER_BYTES + WATERMARK_INFO_HEADER_BYTES + WATERMARK_PALETTE_BYTES;

// File header, info header and palette of a picture of width x height
// whose image takes imageBytes.
std::array<BYTE, WATERMARK_HEADER_BYTES> WaterMarkHeader(LONG width, LONG height, size_t imageBytes);

// Writes the header and the image into a new file of `files` beside path,
// which replaces path when the set is put in place. False, with the last
// error set, when it could not be written whole: the set is then not to be
// put in place, and path keeps what it holds.
bool WriteWaterMarkFile(const std::u16string& path, LONG width, LONG height, std::span<const BYTE> image,
                        StagedFiles& files);
