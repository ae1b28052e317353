// The watermark bitmap files: one row per file, in the order the dialog
// writes them, with the size the file is drawn at, where the text goes and
// how the drawn picture is laid into the file.
#pragma once

#include <array>
#include <cstddef>

#include "platform/win/types.h"

// How the drawn picture lies in the file. Both orders reverse the columns;
// a turned file also reverses the rows (its first stored row is the drawn
// top row), a mirrored one keeps them (first stored row = drawn bottom
// row). The render plug-in's readers rely on exactly these.
enum class WaterMarkOrder { Turned, Mirrored };

// Which build of the UI plug-in writes a set of files: the USB build all of
// them, the network build only those of both builds.
enum class WaterMarkBuild { Usb, Network };

struct WaterMarkFile {
  const char16_t* name;  // in the data folder
  LONG width;            // in dots, a multiple of 32
  LONG height;
  int x;  // text origin: the middle of the top edge of the text's box
  int y;
  WaterMarkOrder order;
  bool usbOnly;
};

constexpr size_t WATERMARK_FILE_COUNT = 27;
extern const std::array<WaterMarkFile, WATERMARK_FILE_COUNT> g_WaterMarkFiles;

// Whether the build writes the file.
bool WrittenBy(const WaterMarkFile& file, WaterMarkBuild build);
