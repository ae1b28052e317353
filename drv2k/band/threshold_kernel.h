// The inner step of the band halftone: a run of 24-bit pixels against their
// thresholds, straight into one-bit bytes (1 = black, the run's first pixel
// in the most significant bit of the first byte).
#pragma once

#include <cstddef>

#include "platform/win/types.h"

// Runs whose lengths are multiples of this many pixels go through the
// kernel's fast path only.
constexpr int kThresholdBlockPixels = 32;

// A pixel prints black where gray = (76 b0 + 150 b1 + 30 b2) >> 8 is at most
// its threshold, unless it is pure white (255, 255, 255), which never prints.
// pixels: count pixels, and readable bytes from pixels on that may be read
// (at least 3 x count; a few more let whole groups of pixels go at once).
// thresholds: count of them. packed: (count + 7) / 8 bytes, the bits after
// the run's last pixel 0. flags: count rounded up to 8 bytes of scratch.
void ThresholdPacked(const BYTE* pixels, size_t readable, const BYTE* thresholds, BYTE* flags, BYTE* packed,
                     int count);
