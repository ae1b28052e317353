// What the build whose table a suite links is expected to do, written out
// from the builds' documented names. A suite that runs against both builds
// is compiled once per build with D47_TESTED_BUILD 0 (USB) or 1 (network)
// and reads the column of its build here.
#pragma once

#include <string>
#include <string_view>

struct TestedBuild {
  const char* name;
  bool network;
  const char16_t* settingsFile;
  const char16_t* printLogFile;
  const char16_t* driverName;           // printers whose jobs count
  const char16_t* pageBitmapStem;       // banded page bitmap, before its number
  const char16_t* pageJbigStem;         // banded page, encoded, before its number
  const char16_t* debugColorFile;       // debug copy of the colour page
  const char16_t* unbandedJbigStem;     // unbanded page, encoded, before its number
  const char16_t* unbandedBitmapStem;   // unbanded page bitmap, before its number
  const char16_t* debugBitFile;         // debug copy of the one-bit page
  const char16_t* debugBitRotatedFile;  // and of the turned one
};

inline constexpr TestedBuild kTestedBuilds[] = {
    {"USB", false, u"C:\\Program Files (x86)\\VK\\D4710LW\\D4710LW_SMD.DAT",
     u"C:\\Program Files (x86)\\VK\\D4710LW\\USB.log", u"D4710LW", u"TempRedelseFile-", u"RedelseFile-",
     u"C:\\Windows\\Temp\\4710-Color.bmp", u"USBJbig-", u"USBbmp-", u"C:\\Windows\\Temp\\4710-bit.bmp",
     u"C:\\Windows\\Temp\\4710-bit-rotate90.bmp"},
    {"network", true, u"C:\\Program Files (x86)\\VK\\D4710LW\\D4710LWN_SMD.DAT",
     u"C:\\Program Files (x86)\\VK\\D4710LW\\NET.log", u"D4710LW_NET",
     u"NicTempRedelseFile-", u"NicRedelseFile-",
     u"C:\\Windows\\Temp\\4710net-Color.bmp", u"NETJbig-", u"NETbmp-", u"C:\\Windows\\Temp\\4710net-bit.bmp",
     u"C:\\Windows\\Temp\\4710net-bit-rotate90.bmp"},
};

inline constexpr const TestedBuild& kTestedBuild = kTestedBuilds[D47_TESTED_BUILD];

// The column of a per-build expectation that belongs to the tested build.
template <class T>
constexpr T ForBuild(T usb, T network) {
  return kTestedBuild.network ? network : usb;
}

// A file of the Temp folder of C:\Windows: stem, number, extension.
inline std::u16string TempFolderFile(std::u16string_view stem, int number, std::u16string_view extension) {
  std::u16string path = u"C:\\Windows\\Temp\\";
  path += stem;
  for (char digit : std::to_string(number)) path += static_cast<char16_t>(digit);
  return path += extension;
}
