#include "drv2k/page/watermark_merge.h"

INT MergeWaterMarkV(SURFOBJ* /*pso*/, BYTE* /*page*/, int /*width*/, int /*height*/) { return 0; }
