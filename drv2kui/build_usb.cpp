// The USB build of the UI plug-in.
#include "common/build_table.h"
#include "drv2kui/build_table.h"

const SharedBuildTable g_SharedBuild = kUsbSharedBuild;

// The initializers go by position and must keep UiBuildTable's order. Adjacent literals join into
// one string, so each template line needs its own closing newline.
const UiBuildTable g_UiBuild = {
    u"USB001",
    "  CONTROL 1183 GROUPBOX \"Unit\" AT 120 90 141 30\n"
    "  CONTROL 1184 RADIO \"mm\" GROUP AT 124 105 71 10\n"
    "  CONTROL 1185 RADIO \"Inch\" AT 206 105 48 10\n",
    "  CAPTION \"text\xE5\x85\xB3\xE4\xBA\x8E\"\n"
    "  CONTROL 1222 STATIC \"D4710LW USB\" AT 60 15 150 8\n"
    "  CONTROL 1224 STATIC \"Version 0.0.0.3\" AT 59 32 150 8\n",
    WaterMarkBuild::Usb,
};
