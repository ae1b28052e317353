// Drawing the watermark text onto a white page-sized surface and reducing
// it to the one-bit picture of a watermark file.
#pragma once

#include <optional>
#include <vector>

#include "common/oemdev.h"
#include "drv2kui/watermark/watermark_table.h"
#include "platform/gdi/font.h"

// The font of every watermark file, whatever its resolution: the height in
// the file's dots grows with the size from 222 (size 5) to 585 (size 150).
LOGFONTW WaterMarkLogFont(const PRINTINGOPTIONS& wm);

// The colour the text is drawn in, lightened by the brightness.
COLORREF WaterMarkTextColor(const PRINTINGOPTIONS& wm);

// The file's one-bit picture (height rows of WaterMarkRowBytes, in the
// file's order); nothing when a context, the font, the surface or the
// memory cannot be had or the text cannot be drawn.
std::optional<std::vector<BYTE>> DrawWaterMarkImage(const WaterMarkFile& file, const PRINTINGOPTIONS& wm);
