// The watermark merge of the banded page path.
#pragma once

#include "platform/unidrv/ddi.h"
#include "platform/win/types.h"

// Lays the watermark of the page's paper over the banded page (bit 1 =
// black, top row first, width pixels by height rows). The render plug-in
// has no watermark bitmaps to lay yet, so every page is left as it is. 0.
INT MergeWaterMarkV(SURFOBJ* pso, BYTE* page, int width, int height);
