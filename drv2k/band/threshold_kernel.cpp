#include "drv2k/band/threshold_kernel.h"

#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

constexpr int kGrayWeight0 = 76;
constexpr int kGrayWeight1 = 150;
constexpr int kGrayWeight2 = 30;

// flags[x] = 1 where pixel x prints black, else 0. Without branches, so that
// the compiler does many pixels at once; the clones let processors with
// byte shuffles use them.
__attribute__((target_clones("avx2", "ssse3", "default"))) void ThresholdRow(const BYTE* __restrict pixels,
                                                                             const BYTE* __restrict thresholds,
                                                                             BYTE* __restrict flags, int count) {
  for (int x = 0; x < count; ++x) {
    const BYTE* p = pixels + 3 * static_cast<size_t>(x);
    const unsigned gray = (kGrayWeight0 * p[0] + kGrayWeight1 * p[1] + kGrayWeight2 * p[2]) >> 8;
    const unsigned white = (p[0] & p[1] & p[2]) == 0xFF;
    flags[x] = static_cast<BYTE>((gray <= thresholds[x]) & (white ^ 1u));
  }
}

// Eight flags to a byte, the first in the top bit: flag byte k moves to bit
// 63 - k of the product, and no two partial products meet.
void PackFlags(const BYTE* flags, BYTE* packed, size_t groups) {
  for (size_t i = 0; i < groups; ++i) {
    uint64_t eight;
    std::memcpy(&eight, flags + 8 * i, sizeof eight);
    packed[i] = static_cast<BYTE>((eight * 0x8040201008040201ULL) >> 56);
  }
}

#if defined(__x86_64__)

constexpr int kBlockPixels = kThresholdBlockPixels;
// A block reads 16 bytes from the start of each 4-pixel quarter of its
// 96 bytes: 4 bytes past its last pixel.
constexpr size_t kBlockBytesRead = 3 * kBlockPixels + 4;

// Four pixels of each 128-bit half (the first 12 bytes loaded at p + at and
// at p + at + 12) spread to 4 bytes each and weighed: per pixel the pair
// 38 b0 + 75 b1 and 15 b2. Half the weights of the gray give the same gray
// after a shift by 7 instead of 8, and fit the signed bytes that the
// multiply-add takes.
__attribute__((target("avx2"), always_inline)) inline __m256i WeighedQuarters(const BYTE* p, int at) {
  const __m256i spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1,  //
                                          0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  const __m256i weights = _mm256_setr_epi8(38, 75, 15, 0, 38, 75, 15, 0, 38, 75, 15, 0, 38, 75, 15, 0,  //
                                           38, 75, 15, 0, 38, 75, 15, 0, 38, 75, 15, 0, 38, 75, 15, 0);
  const __m256i pixels =
      _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at))),
                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at + 12)), 1);
  return _mm256_maddubs_epi16(_mm256_shuffle_epi8(pixels, spread), weights);
}

// Whole blocks of 32 pixels while the bytes they read are there; the pixels
// done. The sums come out of the 128-bit halves in the order 0-3, 8-11,
// 16-19, 24-27 | 4-7, 12-15, 20-23, 28-31, which one permutation mends.
__attribute__((target("avx2"))) int ThresholdBlocks(const BYTE* pixels, size_t readable, const BYTE* thresholds,
                                                    BYTE* packed, int count) {
  // 255 x 128: reached only when all three bytes are 255.
  const __m256i whiteSum = _mm256_set1_epi16(255 * 128);
  const __m256i pixelOrder = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  // Each group of eight backwards, so that the mask's bits come out with the
  // group's first pixel in the byte's top bit.
  const __m256i backwards = _mm256_setr_epi8(7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8,  //
                                             7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8);
  int x = 0;
  for (; x + kBlockPixels <= count && 3 * static_cast<size_t>(x) + kBlockBytesRead <= readable; x += kBlockPixels) {
    const BYTE* p = pixels + 3 * static_cast<size_t>(x);
    const __m256i low = _mm256_hadd_epi16(WeighedQuarters(p, 0), WeighedQuarters(p, 24));
    const __m256i high = _mm256_hadd_epi16(WeighedQuarters(p, 48), WeighedQuarters(p, 72));
    const __m256i gray = _mm256_permutevar8x32_epi32(
        _mm256_packus_epi16(_mm256_srli_epi16(low, 7), _mm256_srli_epi16(high, 7)), pixelOrder);
    const __m256i white = _mm256_permutevar8x32_epi32(
        _mm256_packs_epi16(_mm256_cmpeq_epi16(low, whiteSum), _mm256_cmpeq_epi16(high, whiteSum)), pixelOrder);
    const __m256i limit = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(thresholds + x));
    const __m256i atMost = _mm256_cmpeq_epi8(_mm256_min_epu8(gray, limit), gray);
    const __m256i black = _mm256_andnot_si256(white, atMost);
    const uint32_t bits = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_shuffle_epi8(black, backwards)));
    std::memcpy(packed + x / 8, &bits, sizeof bits);
  }
  return x;
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

#endif

}  // namespace

void ThresholdPacked(const BYTE* pixels, size_t readable, const BYTE* thresholds, BYTE* flags, BYTE* packed,
                     int count) {
  int done = 0;
#if defined(__x86_64__)
  if (HasAvx2()) done = ThresholdBlocks(pixels, readable, thresholds, packed, count);
#endif
  if (done >= count) return;
  const int rest = count - done;
  const size_t groups = (static_cast<size_t>(rest) + 7) / 8;
  ThresholdRow(pixels + 3 * static_cast<size_t>(done), thresholds + done, flags, rest);
  std::memset(flags + rest, 0, groups * 8 - static_cast<size_t>(rest));
  PackFlags(flags, packed + done / 8, groups);
}
