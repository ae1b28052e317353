/*
 * Turns a page's brightness and resolution into the threshold matrix used for banding.
 * BuildThresholdMatrix gets a level from HalftoneIndex, looks up that level's exponent, and either
 * copies the fixed table or has MakeGammaPattern bend the 128 x 128 base array. The exponents here
 * are a separate table from the one in device_setup.cpp, so the same level gives a different curve
 * there.
 */
#include "drv2k/band/threshold_matrix.h"

#include <memory>

#include "common/settings_file.h"
#include "drv2k/build_table.h"
#include "drv2k/com/device_setup.h"
#include "platform/win/profile.h"

// clang-format off
const BYTE kFixedThresholdMatrix[kFixedMatrixWidth * kFixedMatrixHeight] = {
    19,  36,  144, 205, 254, 253, 138, 12,  16,  32,  149, 194, 254, 254, 143, 14,
    100, 80,  43,  122, 168, 208, 246, 181, 90,  69,  52,  128, 174, 220, 251, 187,
    244, 102, 20,  2,   2,   154, 251, 252, 239, 112, 25,  5,   6,   158, 252, 253,
    255, 255, 134, 11,  15,  29,  150, 189, 255, 255, 139, 13,  17,  34,  147, 196,
    164, 214, 249, 176, 82,  62,  59,  129, 170, 223, 251, 182, 93,  72,  50,  125,
    10,  156, 251, 253, 231, 115, 28,  7,   7,   160, 252, 253, 240, 107, 23,  10,
    16,  33,  151, 192, 254, 254, 140, 13,  18,  41,  146, 199, 254, 254, 136, 12,
    87,  67,  57,  131, 171, 226, 251, 184, 95,  77,  45,  124, 167, 211, 247, 179,
    237, 117, 27,  4,   5,   161, 252, 253, 242, 105, 21,  3,   4,   155, 251, 252,
    255, 255, 142, 12,  17,  38,  148, 202, 255, 255, 135, 11,  15,  31,  153, 191,
    173, 228, 251, 186, 98,  75,  48,  127, 165, 217, 250, 177, 85,  64,  54,  132,
    8,   162, 252, 253, 243, 110, 22,  9,   9,   157, 252, 253, 234, 120, 26,  8,
};
// clang-format on

ThresholdMatrix g_ThresholdMatrix;
HalftonePhase g_HalftonePhase;

namespace {

// A larger exponent lowers the thresholds and lightens the page.
constexpr float kToneCurveExponents[kHalftoneLevels] = {0.0f, 3.0f, 2.5f, 2.0f, 1.75f, 1.5f};
constexpr INT kDefaultTestExponentPercent = 200;

// The [HalfTone] test switch: Value / 100 replaces the level's exponent.
float TestExponent(float levelExponent) {
  if (!g_RenderBuild.readsHalftoneSwitches) return levelExponent;
  const std::u16string file = SettingsFilePath();
  if (GetPrivateProfileIntW(SECTION_HALFTONE, KEY_HALFTONE_DEBUG, 0, file.c_str()) == 0) return levelExponent;
  // The call returns an unsigned number, and the cast brings back a negative Value;
  // MakeGammaPattern then raises an exponent of 0 or less to 0.01. A missing key gives 200, so
  // 2.0.
  const INT percent = static_cast<INT>(
      GetPrivateProfileIntW(SECTION_HALFTONE, KEY_HALFTONE_VALUE, kDefaultTestExponentPercent, file.c_str()));
  return static_cast<float>(percent) / 100.0f;
}

ThresholdMatrix FixedMatrix() {
  return {kFixedMatrixWidth, kFixedMatrixHeight,
          std::vector<BYTE>(std::begin(kFixedThresholdMatrix), std::end(kFixedThresholdMatrix))};
}

}  // namespace

// The level is not checked here; HalftoneIndex keeps it within 0..5.
float ToneCurveExponent(int level) { return kToneCurveExponents[level]; }

ThresholdMatrix BuildThresholdMatrix(SHORT brightness, SHORT resolution) {
  const float levelExponent = ToneCurveExponent(HalftoneIndex(brightness, resolution));
  // This tests the level's own exponent before the switch is applied, so level 0 keeps the fixed
  // matrix during tests too.
  if (levelExponent == 0.0f) return FixedMatrix();
  const std::unique_ptr<BYTE[]> pattern(MakeGammaPattern(TestExponent(levelExponent)));
  // Without memory for the curve's matrix the page still halftones.
  if (pattern == nullptr) return FixedMatrix();
  // The vector takes its own copy, and the unique_ptr frees the pattern on return.
  return {kPatternSide, kPatternSide, std::vector<BYTE>(pattern.get(), pattern.get() + kPatternBytes)};
}
