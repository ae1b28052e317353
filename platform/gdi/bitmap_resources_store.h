// Lookup of registered bitmap resources (inside the facet only).
#pragma once

#include <optional>
#include <vector>

#include "platform/win/types.h"

struct BitmapPicture {
  LONG width = 0;
  LONG height = 0;
  std::vector<COLORREF> pixels;  // top row first
};

std::optional<BitmapPicture> FindBitmapResource(HINSTANCE module, UINT id);
