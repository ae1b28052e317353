// A person's look at an owner-drawn control: its dialog draws it through
// WM_DRAWITEM onto a 24-bit picture of the control's size.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "platform/win/types.h"

class CDialog;

struct ControlPicture {
  LONG width = 0;
  LONG height = 0;
  std::vector<BYTE> rgb;  // top row first, red, green, blue

  COLORREF Pixel(LONG x, LONG y) const {
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
    return RGB(rgb[at], rgb[at + 1], rgb[at + 2]);
  }
};

// Nothing when the dialog has no such control or the drawing surface
// cannot be had; a dialog that draws nothing leaves the picture black.
std::optional<ControlPicture> DrawControl(CDialog& dialog, int id);
// A binary PPM file; false when it cannot be written.
bool WritePpm(const ControlPicture& picture, const std::filesystem::path& path);
