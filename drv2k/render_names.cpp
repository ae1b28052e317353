/*
 * Holds the file names and log lines that vary by build, and turns a Temp-folder format into a
 * full path under the Windows directory.
 */
#include "drv2k/render_names.h"

#include "platform/win/folders.h"
#include "platform/win/format.h"

const RenderBuildNames g_RenderNames = {
    u"D4710LW",
    u"USB.log",
    u"%s\\Temp\\TempRedelseFile-%d.bmp",
    u"%s\\Temp\\RedelseFile-%d.jbg",
    u"%s\\Temp\\4710-Color.bmp",
    u"%s\\Temp\\blankJbig-%d.jbg",
    u"%s\\Temp\\USBJbig-%d.jbg",
    u"%s\\Temp\\USBbmp-%d.bmp",
    u"%s\\Temp\\4710-bit.bmp",
    u"%s\\Temp\\4710-bit-rotate90.bmp",
    u"    Output 6230-bit.bmp",
    u"    Rotate 90, output 4710-bit-rotate90.bmp",
};

std::u16string TempFilePath(const char16_t* format, int number) {
  WCHAR windows[MAX_PATH] = {};
  const UINT length = GetWindowsDirectoryW(windows, MAX_PATH);
  // A result of MAX_PATH or more is the size the call wanted, so the buffer holds no path then.
  if (length == 0 || length >= MAX_PATH) return {};
  WCHAR path[MAX_PATH] = {};
  // Formats with "%s" only ignore the number; a path too long for the buffer gives an empty name.
  if (FAILED(StringCchPrintfW(path, MAX_PATH, format, windows, number))) return {};
  return path;
}
