// Lookup of registered bitmap resources (inside the facet only).
#pragma once

#include <optional>

#include "platform/gdi/sim/bitmap_resources.h"

std::optional<BitmapPicture> FindBitmapResource(HINSTANCE module, UINT id);
