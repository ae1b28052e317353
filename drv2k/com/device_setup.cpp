/*
 * Chooses the halftone pattern and gamma of a device and writes them into its GDIINFO.
 * ChooseDeviceHalftone turns brightness and resolution into a level, then the level into a gamma
 * and an exponent, and takes the base array or a curve made by MakeGammaPattern.
 * ApplyDeviceHalftone then copies the result into the GDIINFO. HalftoneIndex and MakeGammaPattern
 * also serve the band matrix in threshold_matrix.cpp, so a change to either affects both.
 */
#include "drv2k/com/device_setup.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include "drv2k/band/threshold_array.h"
#include "platform/holders/file_io.h"
#include "platform/holders/holder.h"
#include "platform/win/files.h"
#include "platform/win/format.h"
#include "platform/win/native_system_info.h"
#include "platform/win/sysinfo.h"

namespace {

// Exponents of the tone curve per level; 0 leaves halftoning to Unidrv's own
// 8x8 pattern.
constexpr float kGammaExponents[kHalftoneLevels] = {0.0f, 1.0f, 1.2f, 1.4f, 1.6f, 1.8f};
// LDECI4 has four implied decimals, so 5000 is a gamma of 0.5 and 10000 is 1.0.
constexpr LDECI4 kDeviceGammas[kHalftoneLevels] = {5000, 3000, 4000, 5000, 7000, 9000};
constexpr LDECI4 kColorGamma = 10000;
constexpr LDECI4 kDefaultGamma = 5000;
constexpr SHORT kFineResolution = 1200;

// A test exponent of 0 or less would make the curve infinite at black.
constexpr float kMinExponent = 0.01f;

// Thresholds stay off 0 and 255 so every pattern cell can turn both ways.
BYTE ClampThreshold(int value) { return static_cast<BYTE>(std::clamp(value, 1, 254)); }

// The level's exponent; 0 leaves halftoning to Unidrv. Windows Server 2003
// prints monochrome pages with Unidrv's pattern at every level.
float LevelExponent(int index, const HalftoneInput& input) {
  if (input.Is2003 && input.dmColor != kColorPrint) return 0.0f;
  return kGammaExponents[index];
}

// The order of the tests matters: colour wins over the Debug switch, and Debug wins over the 2003
// table.
LDECI4 ChooseGamma(int index, const HalftoneInput& input) {
  if (input.dmColor == kColorPrint) return kColorGamma;
  if (input.switches.Debug != 0) return input.switches.Gama;
  if (input.Is2003) return kDeviceGammas[index];
  return kDefaultGamma;
}

}  // namespace

float GammaPow(float base, float exponent) { return powf(base, exponent); }

int HalftoneIndex(SHORT brightness, SHORT resolution) {
  // Out-of-range brightness is clamped before the step for 1200 dpi: 3 becomes 4 there, while 5
  // and above stay 5.
  int index = std::clamp<int>(brightness, 0, kHalftoneLevels - 1);
  if (resolution == kFineResolution && index < kHalftoneLevels - 1) ++index;
  return index;
}

LPBYTE MakeGammaPattern(float exponent) {
  float g = std::max(exponent, kMinExponent);
  BYTE lut[256];
  for (int i = 0; i < 256; ++i) {
    // The added 0.5 makes the cast round to nearest. With exponent 2.0, entry 128 gives 64.75 and
    // is stored as 64; entry 255 gives 255.5 and is cut to 255.
    float level = 0.5f + 255.0f * GammaPow(static_cast<float>(i) / 255.0f, g);
    lut[i] = static_cast<BYTE>(std::min(level, 255.0f));
  }
  LPBYTE pattern = new (std::nothrow) BYTE[kPatternBytes]();
  if (pattern == nullptr) return nullptr;
  // The second clamp is needed because the curve can bring a low value to 0: with exponent 2.0,
  // threshold 1 maps to 0 and is raised to 1 again.
  for (int i = 0; i < kPatternBytes; ++i) pattern[i] = ClampThreshold(lut[ClampThreshold(g_BaseThresholdArray[i])]);
  return pattern;
}

DeviceHalftone ChooseDeviceHalftone(const HalftoneInput& input) {
  int index = HalftoneIndex(input.Brightness, input.Resolution);
  DeviceHalftone result;
  result.gamma = ChooseGamma(index, input);

  float g = LevelExponent(index, input);
  if (g == 0.0f) return result;
  // The test value is applied after the check for 0, so Debug cannot force a pattern where the
  // level leaves halftoning to Unidrv.
  if (input.switches.Debug != 0) g = static_cast<float>(input.switches.Value) / 100.0f;

  if (g == 1.0f) {
    // An exponent of 1.0 changes nothing, so the shared base array is handed out directly.
    // ownPattern stays false, because the array must not be freed or written.
    result.pattern = const_cast<LPBYTE>(g_BaseThresholdArray);
  } else {
    result.pattern = MakeGammaPattern(g);
    result.ownPattern = result.pattern != nullptr;
  }
  // When memory runs out, the default 8x8 pattern size stays in place and only the gamma is used.
  if (result.pattern == nullptr) return result;

  if (input.switches.Debug != 0) DumpHalftonePattern(result.pattern, input.switches.Value);
  result.patternSize = HT_PATSIZE_USER;
  return result;
}

void DumpHalftonePattern(const BYTE* pattern, INT value) {
  WCHAR path[MAX_PATH];
  StringCchPrintfW(path, MAX_PATH, u"d:\\halftone%d.txt", value);
  HandleHolder file(CreateFileW(path, GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return;

  std::string text(50, '=');
  text += "\r\n";
  char cell[8];
  for (int row = 0; row < kPatternSide; ++row) {
    for (int column = 0; column < kPatternSide; ++column) {
      // A BYTE prints as at most four characters and a comma, which fits the eight bytes with the
      // terminator.
      wsprintfA(cell, "%4d,", pattern[row * kPatternSide + column]);
      text += cell;
    }
    text += "\r\n";
  }
  // OPEN_ALWAYS keeps an existing file's content and starts at offset 0, so without this seek the
  // new dump would overwrite the old one.
  SetFilePointer(file.get(), 0, nullptr, FILE_END);
  WriteAll(file.get(), {reinterpret_cast<const BYTE*>(text.data()), text.size()});
}

void ApplyDeviceHalftone(GDIINFO* pGdiInfo, const DeviceHalftone& halftone) {
  pGdiInfo->ulHTPatternSize = halftone.patternSize;
  pGdiInfo->pHTPatA = halftone.pattern;
  pGdiInfo->pHTPatB = halftone.pattern;
  pGdiInfo->pHTPatC = halftone.pattern;
  // Both sides are 0 without a pattern, which matches the null pointers above.
  pGdiInfo->cxHTPat = halftone.pattern != nullptr ? kPatternSide : 0;
  pGdiInfo->cyHTPat = pGdiInfo->cxHTPat;

  pGdiInfo->ciDevice.RedGamma = halftone.gamma;
  pGdiInfo->ciDevice.GreenGamma = halftone.gamma;
  pGdiInfo->ciDevice.BlueGamma = halftone.gamma;

  pGdiInfo->ulHTOutputFormat = HT_FORMAT_1BPP;
  pGdiInfo->cBitsPixel = 24;
  pGdiInfo->cPlanes = 1;
  pGdiInfo->ulNumColors = 0xFFFFFFFF;
  pGdiInfo->ulNumPalReg = 0xFFFFFFFF;
}

BOOL IsWindows2003() {
  OSVERSIONINFOEXW version{};
  // The size tells GetVersionExW that the extended structure is meant; wProductType below exists
  // only in that one.
  version.dwOSVersionInfoSize = sizeof version;
  if (!GetVersionExW(&version)) return FALSE;
  if (version.dwMajorVersion != 5 || version.dwMinorVersion != 2) return FALSE;

  SYSTEM_INFO system{};
  // The native call reports the real processor even to a 32-bit process on x64 Windows.
  GetNativeSystemInfo(&system);
  bool x64Workstation = version.wProductType == VER_NT_WORKSTATION &&
                        system.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64;
  return x64Workstation ? FALSE : TRUE;
}
