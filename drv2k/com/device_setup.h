// The device set-up of the render plug-in: which halftone pattern and which
// device gamma Unidrv renders a device's pages with, and the capability
// changes that make it render at 24 bits per pixel.
#pragma once

#include "drv2k/com/enable.h"
#include "platform/unidrv/ddi.h"

constexpr int kHalftoneLevels = 6;
constexpr int kPatternSide = 128;
constexpr int kPatternBytes = kPatternSide * kPatternSide;
constexpr SHORT kColorPrint = 2;  // the public DEVMODE's dmColor for colour

// The [HalfTone] test switches of the settings file.
struct HalftoneSwitches {
  INT Debug = 0;
  INT Value = 100;
  INT Gama = 100;
};

// What decides a device's halftoning.
struct HalftoneInput {
  SHORT Brightness = 0;
  SHORT Resolution = 0;
  bool Is2003 = false;
  SHORT dmColor = 0;
  HalftoneSwitches switches;
};

// The pattern and gamma handed to Unidrv. ownPattern: the pattern was made
// for this device and is freed with it; otherwise it is the base array or
// none.
struct DeviceHalftone {
  ULONG patternSize = HT_PATSIZE_8x8_M;
  LPBYTE pattern = nullptr;
  bool ownPattern = false;
  LDECI4 gamma = 0;
};

float GammaPow(float base, float exponent);

// The level of the tone curve: Brightness, one step darker at 1200 dpi.
int HalftoneIndex(SHORT brightness, SHORT resolution);

// The pattern and device gamma for a device; a made pattern is appended to
// the debug dump file when the Debug switch is on.
DeviceHalftone ChooseDeviceHalftone(const HalftoneInput& input);

// The base array mapped through the tone curve pow(x, exponent); a new
// array of kPatternBytes, or none when memory runs out.
LPBYTE MakeGammaPattern(float exponent);

// Appends the pattern to "d:\halftone<value>.txt" as text; nothing when the
// file cannot be opened.
void DumpHalftonePattern(const BYTE* pattern, INT value);

// The capabilities that make Unidrv render at 24 bits with the pattern.
void ApplyDeviceHalftone(GDIINFO* pGdiInfo, const DeviceHalftone& halftone);

// True for Windows Server 2003 and its kin (version 5.2), except the x64
// workstation release that shares the version number.
BOOL IsWindows2003();
