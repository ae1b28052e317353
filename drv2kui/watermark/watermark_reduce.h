// The watermark's drawn surface reduced to the one-bit picture of its file.
#pragma once

#include <span>

#include "drv2kui/watermark/watermark_table.h"
#include "platform/win/types.h"

// Bytes of one stored row of a one-bit picture width pixels wide.
size_t WaterMarkRowBytes(LONG width);
// Bytes of a 24-bit surface of width x height, rows padded to 4 bytes.
size_t WaterMarkSurfaceBytes(LONG width, LONG height);

// surface: width x height pixels of 24 bits (blue, green, red), rows padded
// to 4 bytes, bottom row first. Each pixel is weighed to a gray and printed
// (bit 1) when the gray is at most the threshold of its place in a 4 x 4
// cell counted from the bottom right corner. The bits are laid into image
// (height rows of WaterMarkRowBytes, cleared by the caller) in the file's
// order. A picture that does not fit image is not touched.
void ReduceWaterMark(std::span<const BYTE> surface, LONG width, LONG height, WaterMarkOrder order,
                     std::span<BYTE> image);
